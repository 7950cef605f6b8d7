# Debian's JUCE module sources, compiled once into static libraries that every target shares.
# Every translation unit that includes a JUCE header sees the same configuration through
# `juce_config`, so the libraries and our own code agree on every JUCE switch.

set(VEMLO_JUCE_MODULES_DIR "/usr/share/juce/modules" CACHE PATH "Folder holding the JUCE 7 modules")
if(NOT EXISTS "${VEMLO_JUCE_MODULES_DIR}/juce_core/juce_core.h")
    message(FATAL_ERROR "JUCE modules not found in ${VEMLO_JUCE_MODULES_DIR} (apt-get install juce-modules-source-data)")
endif()

find_package(Threads REQUIRED)
find_package(ZLIB REQUIRED)

# The modules the engine needs; the GUI libraries come with the application and editor.
set(VEMLO_JUCE_ENGINE_MODULES juce_core juce_events juce_data_structures juce_audio_basics)

add_library(juce_config INTERFACE)
target_include_directories(juce_config SYSTEM INTERFACE "${VEMLO_JUCE_MODULES_DIR}")
target_compile_definitions(juce_config INTERFACE
    JUCE_GLOBAL_MODULE_SETTINGS_INCLUDED=1
    JUCE_STANDALONE_APPLICATION=1
    JUCE_MODAL_LOOPS_PERMITTED=1
    JUCE_USE_CURL=0
    JUCE_WEB_BROWSER=0
    JUCE_USE_FLAC=0
    JUCE_USE_OGGVORBIS=0
    JUCE_DISPLAY_SPLASH_SCREEN=0
    JUCE_REPORT_APP_USAGE=0
    JUCE_STRICT_REFCOUNTEDPOINTER=1
    JUCE_ALSA=1
    JUCE_JACK=1
    $<$<CONFIG:Debug>:DEBUG=1 _DEBUG=1>
    $<$<NOT:$<CONFIG:Debug>>:NDEBUG=1>)
# Assertions are logged ("JUCE Assertion failure") and leaked JUCE objects reported ("Leaked objects
# detected") in every build, Release too, so that the tests can fail on them. For all translation
# units alike: the leak detector is a member of JUCE's classes and changes their layout.
option(VEMLO_JUCE_CHECKS "Log JUCE assertions and check for leaked JUCE objects in every build" ON)
if(VEMLO_JUCE_CHECKS)
    target_compile_definitions(juce_config INTERFACE JUCE_LOG_ASSERTIONS=1 JUCE_CHECK_MEMORY_LEAKS=1)
endif()
foreach(module IN LISTS VEMLO_JUCE_ENGINE_MODULES)
    target_compile_definitions(juce_config INTERFACE JUCE_MODULE_AVAILABLE_${module}=1)
endforeach()

add_library(juce_engine_modules STATIC)
foreach(module IN LISTS VEMLO_JUCE_ENGINE_MODULES)
    target_sources(juce_engine_modules PRIVATE "${VEMLO_JUCE_MODULES_DIR}/${module}/${module}.cpp")
endforeach()
# JUCE's own sources are not ours to warn about.
target_compile_options(juce_engine_modules PRIVATE -w)
target_link_libraries(juce_engine_modules PUBLIC juce_config ZLIB::ZLIB Threads::Threads ${CMAKE_DL_LIBS} rt)

# The GUI, device and processor modules: the application, the editor and the widgets. Built once
# into their own library so that the engine and its tests never link or wait for them.
set(VEMLO_JUCE_GUI_MODULES juce_graphics juce_gui_basics juce_gui_extra juce_audio_processors
    juce_audio_devices juce_audio_utils juce_audio_formats)

find_package(PkgConfig REQUIRED)
pkg_check_modules(VEMLO_GUI_DEPS REQUIRED IMPORTED_TARGET freetype2 libpng alsa x11)
find_package(JPEG REQUIRED)

add_library(juce_gui_modules STATIC)
foreach(module IN LISTS VEMLO_JUCE_GUI_MODULES)
    target_sources(juce_gui_modules PRIVATE "${VEMLO_JUCE_MODULES_DIR}/${module}/${module}.cpp")
endforeach()
target_compile_options(juce_gui_modules PRIVATE -w)
# The name the application's JACK client shows in the player's patchbay.
target_compile_definitions(juce_gui_modules PRIVATE "JUCE_JACK_CLIENT_NAME=\"Vemlo\"")
target_compile_definitions(juce_gui_modules PUBLIC
    JUCE_USE_XRANDR=1 JUCE_USE_XINERAMA=1 JUCE_USE_XCURSOR=1 JUCE_USE_XSHM=1 JUCE_USE_XRENDER=0
    JUCE_USE_CAMERA=0 JUCE_PLUGINHOST_VST3=0 JUCE_PLUGINHOST_LADSPA=0 JUCE_PLUGINHOST_LV2=0
    JUCE_USE_MP3AUDIOFORMAT=0 JUCE_USE_LAME_AUDIO_FORMAT=0 JUCE_USE_WINDOWS_MEDIA_FORMAT=0)
foreach(module IN LISTS VEMLO_JUCE_GUI_MODULES)
    target_compile_definitions(juce_gui_modules PUBLIC JUCE_MODULE_AVAILABLE_${module}=1)
endforeach()
target_link_libraries(juce_gui_modules PUBLIC juce_engine_modules PkgConfig::VEMLO_GUI_DEPS JPEG::JPEG)
