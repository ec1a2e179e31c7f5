# The printout catalogue (every printout with typical and the longest data),
# shared by the legibility test, and printout_samples, which writes each
# printout on each paper to a PDF file.
add_library(printout_catalogue STATIC ${CMAKE_CURRENT_SOURCE_DIR}/printout_catalogue.cpp
                                      ${CMAKE_CURRENT_SOURCE_DIR}/printout_catalogue.h)
target_link_libraries(printout_catalogue PUBLIC frontdesk_app_windows stockroom_app_windows)
target_include_directories(printout_catalogue PUBLIC ${PROJECT_SOURCE_DIR})

add_executable(printout_samples ${CMAKE_CURRENT_SOURCE_DIR}/printout_samples.cpp)
target_link_libraries(printout_samples PRIVATE printout_catalogue)
