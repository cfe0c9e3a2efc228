# Tests of the window layer: ending the program, the hourglass, the list view, the progress bar, the
# fitted caption and the help window.
tulmo_add_test(test_platform_ui_windows ${CMAKE_CURRENT_SOURCE_DIR}/application_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/fitted_label_test.cpp ${CMAKE_CURRENT_SOURCE_DIR}/help_window_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/list_view_test.cpp
  LIBS tulmo_test_input)
add_dependencies(test_platform_ui_windows tulmo_help)
