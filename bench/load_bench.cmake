# The load benchmark and the crash test: simulated tills on the rules libraries (no widgets),
# shared by both programs and their test (tests/bench/load).
add_library(load_bench_till STATIC load_bench_till.cpp load_bench_till.h crash_test_run.cpp
                                   crash_test_run.h ledger.cpp ledger.h ledger_account.h ledger_bills.cpp
                                   ledger_books.cpp)
target_link_libraries(load_bench_till PUBLIC salondb frontdesk_billing_rules frontdesk_cards_rules
                      frontdesk_reports_rules stockroom_documents_rules)
target_include_directories(load_bench_till PUBLIC ${PROJECT_SOURCE_DIR})

add_executable(load_bench load_bench_main.cpp load_bench_machine.cpp load_bench_machine.h)
target_link_libraries(load_bench PRIVATE load_bench_till)
add_executable(crash_test crash_test.cpp)
target_link_libraries(crash_test PRIVATE load_bench_till)
# The ledger: one till's money actions in a seeded random sequence, then the books checked.
add_executable(ledger_bench ledger_main.cpp)
target_link_libraries(ledger_bench PRIVATE load_bench_till)
# The stock ledger: the back store's and the till's stock actions in a seeded random sequence,
# then every batch checked against the sequence's own account.
add_library(stock_ledger STATIC stock_ledger.cpp stock_ledger.h stock_ledger_account.h
            stock_ledger_counts.cpp stock_ledger_documents.cpp stock_ledger_front.cpp
            stock_ledger_returns.cpp)
target_link_libraries(stock_ledger PUBLIC salondb frontdesk_billing_rules frontdesk_club_rules
                      stockroom_documents_rules stockroom_master_rules stockroom_stocktaking_rules
                      stockroom_reports_rules)
target_include_directories(stock_ledger PUBLIC ${PROJECT_SOURCE_DIR})
add_executable(stock_ledger_bench stock_ledger_main.cpp)
target_link_libraries(stock_ledger_bench PRIVATE stock_ledger load_bench_till)
