# The tests of a Windows build: the Win32 backend's (tests/windows/) and the platform-independent unit tests, run
# under Wine by scripts/wine-run.sh (the configure line names it as CMAKE_CROSSCOMPILING_EMULATOR) in the private X
# session. Tests that need Linux services (D-Bus, X11, the journal, PulseAudio, a keyring) are Linux's only.
set(GLAREWELL_WINDOWS_UNIT_TESTS
    state/tst_appstate state/tst_breakpassword state/tst_colormodes state/tst_healthscore state/tst_pausetimes
    state/tst_settingsload state/tst_settingsreset state/tst_usagehistory state/tst_usagetracking
    cloud/tst_cloudendpoint cloud/tst_cloudhttp cloud/tst_cloudsettingssync cloud/tst_cloudsnapshot cloud/tst_reportdays
    cloud/tst_supabasedata cloud/tst_supabasesession update/tst_updatemanager
    usageimport/tst_eventlogestimate usageimport/tst_evtxfilelog usageimport/tst_srumdatabase
    usageimport/tst_usageimport usageimport/tst_usageintervals
    platform/tst_eventlogxml platform/tst_keysequencetext platform/tst_unavailablesecretstore
    app/runtime/tst_appruntime app/runtime/tst_hotkeyactions app/runtime/tst_breakreminders
    app/runtime/tst_reminderhold app/runtime/tst_userpause
    ui/tst_reminderdialog ui/tst_hotkeyedit ui/tst_preferencebinder overlays/tst_filterlevels)

function(glarewell_add_windows_test source label)
  get_filename_component(name ${source} NAME_WE)
  add_executable(${name} ${source})
  target_link_libraries(${name} PRIVATE glarewell_testsupport glarewell_platform_backend glarewell_warnings)
  add_test(NAME ${name} COMMAND ${name})
  # scripts/wine-run.sh hands QT_* to the Windows side (Wine passes no QT_* variable of its own accord); Wine gives
  # the program the zone of TZ, as on Linux, where the tests run in Berlin.
  set_tests_properties(${name} PROPERTIES LABELS ${label} TIMEOUT 300 RESOURCE_LOCK wine-prefix
                       ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TZ=Europe/Berlin;GLAREWELL_CLOUD_CONFIG_URL=;GLAREWELL_UPDATE_BASE_URL=")
endfunction()

foreach(test ${GLAREWELL_WINDOWS_UNIT_TESTS})
  glarewell_add_windows_test(${CMAKE_CURRENT_SOURCE_DIR}/unit/${test}.cpp windows)
endforeach()
file(GLOB WINDOWS_BACKEND_TESTS CONFIGURE_DEPENDS windows/tst_*.cpp)
foreach(source ${WINDOWS_BACKEND_TESTS})
  glarewell_add_windows_test(${source} windows)
endforeach()
foreach(test tst_windowsbackend tst_windowsforeground tst_windowskeyboardblocker tst_windowscredentials
             tst_windowsstacking)
  target_compile_definitions(${test} PRIVATE UNICODE _UNICODE NOMINMAX WIN32_LEAN_AND_MEAN)
  target_link_libraries(${test} PRIVATE user32 advapi32 wevtapi)
endforeach()
# Real windows: the system's own platform plugin in the X session.
set_property(TEST tst_windowsstacking PROPERTY ENVIRONMENT "QT_QPA_PLATFORM=windows;TZ=Europe/Berlin")
