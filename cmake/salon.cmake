# Build helpers of the salon system.
#
# salon_library(NAME DEPS...): one static library from the
# .cpp/.h files of the current folder, so a new file needs no CMake change.
#
# salon_concern(PREFIX RULES deps... WINDOWS deps... [RULES_FILES f...]): the
# two libraries of one concern folder. PREFIX_windows holds the windows and
# widget helpers (files named T*, *_ui.*, *_widgets.h and register_windows.cpp);
# PREFIX_rules holds the rest and links no widgets. RULES_FILES names T* files
# that are not windows (the data modules).

set(SALON_QT_CORE Qt6::Core Qt6::Sql)
set(SALON_QT_WIDGETS Qt6::Core Qt6::Gui Qt6::Widgets Qt6::Sql Qt6::PrintSupport)

function(salon_add_static name srcs)
  set(cpps ${srcs})
  list(FILTER cpps INCLUDE REGEX "\\.cpp$")
  if(NOT cpps)
    set(empty ${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp)
    file(WRITE ${empty} "// ${name} has no sources yet\n")
    list(APPEND srcs ${empty})
  endif()
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
endfunction()

function(salon_library name)
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  # A program's own main file (main.cpp, or a tool named after its folder's
  # program, such as salondb-setup.cpp) is not part of the library.
  list(FILTER srcs EXCLUDE REGEX "/(main|[a-z]+-[a-z]+)\\.cpp$")
  salon_add_static(${name} "${srcs}")
  target_link_libraries(${name} PUBLIC ${ARGN})
endfunction()

function(salon_concern prefix)
  cmake_parse_arguments(C "" "" "RULES;WINDOWS;RULES_FILES" ${ARGN})
  file(GLOB all CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  list(FILTER all EXCLUDE REGEX "/main\\.cpp$")
  set(rules "")
  set(windows "")
  foreach(f ${all})
    get_filename_component(base ${f} NAME)
    if(base IN_LIST C_RULES_FILES)
      list(APPEND rules ${f})
    elseif(base MATCHES "^T|_ui\\.(cpp|h)$|_widgets\\.h$|^register_.*windows\\.cpp$")
      list(APPEND windows ${f})
    else()
      list(APPEND rules ${f})
    endif()
  endforeach()
  salon_add_static(${prefix}_rules "${rules}")
  target_link_libraries(${prefix}_rules PUBLIC ${C_RULES} ${SALON_QT_CORE})
  salon_add_static(${prefix}_windows "${windows}")
  target_link_libraries(${prefix}_windows PUBLIC ${prefix}_rules ${C_WINDOWS} ${SALON_QT_WIDGETS})
endfunction()
