# Shared helpers for the project's folders.

# quivern_add_subdirs(<dir>...): adds each folder that has a CMakeLists.txt, in the order given.
function(quivern_add_subdirs)
  foreach(dir IN LISTS ARGN)
    if(EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt")
      add_subdirectory(${dir})
    endif()
  endforeach()
endfunction()

# quivern_add_test(<name> SOURCES <files>... [LIBS <targets>...] [GUI])
# A Qt Test suite registered with CTest. Headless suites run on the offscreen platform;
# GUI suites are labelled "gui" and need a display (the test script runs them under Xvfb).
function(quivern_add_test name)
  cmake_parse_arguments(T "GUI" "" "SOURCES;LIBS" ${ARGN})
  if(T_GUI AND NOT QUIVERN_GUI)
    return()
  endif()
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE Qt6::Test ${T_LIBS})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  target_compile_definitions(${name} PRIVATE
    QUIVERN_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/data"
    QUIVERN_TEST_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    QUIVERN_TEST_BINARY_DIR="${PROJECT_BINARY_DIR}")
  add_test(NAME ${name} COMMAND ${name})
  if(T_GUI)
    # Fontconfig shown only the bundled fonts: a machine's own fonts change every layout.
    set(fonts_conf ${PROJECT_BINARY_DIR}/tests/fonts.conf)
    configure_file(${PROJECT_SOURCE_DIR}/tests/ui/fonts/fonts.conf.in ${fonts_conf} @ONLY)
    set_tests_properties(${name} PROPERTIES LABELS "gui"
      ENVIRONMENT "LIBGL_ALWAYS_SOFTWARE=1;QT_QUICK_CONTROLS_STYLE=Basic;FONTCONFIG_FILE=${fonts_conf}")
  else()
    set_tests_properties(${name} PROPERTIES LABELS "headless" ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  endif()
  set_tests_properties(${name} PROPERTIES TIMEOUT 300)
endfunction()

# quivern_add_bench(<name> SOURCES <files>... [LIBS <targets>...])
function(quivern_add_bench name)
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${B_SOURCES})
  target_link_libraries(${name} PRIVATE benchmark::benchmark ${B_LIBS})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  target_compile_definitions(${name} PRIVATE QUIVERN_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/data")
endfunction()

# quivern_add_test_folder(LIBS <targets>...): every test_*.cpp in the current folder is one suite;
# files named test_gui_*.cpp are GUI suites. Extra sources a suite needs beside its own file
# live in a folder named after it (test_x/*.cpp).
function(quivern_add_test_folder)
  cmake_parse_arguments(F "" "" "LIBS" ${ARGN})
  file(GLOB suites CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/test_*.cpp)
  foreach(suite IN LISTS suites)
    get_filename_component(name ${suite} NAME_WE)
    file(GLOB extra CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${name}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/${name}/*.h)
    if(name MATCHES "^test_gui_")
      quivern_add_test(${name} SOURCES ${suite} ${extra} LIBS ${F_LIBS} GUI)
    else()
      quivern_add_test(${name} SOURCES ${suite} ${extra} LIBS ${F_LIBS})
    endif()
  endforeach()
endfunction()

# quivern_add_bench_folder(LIBS <targets>...): every bench_*.cpp in the current folder is one program.
function(quivern_add_bench_folder)
  cmake_parse_arguments(F "" "" "LIBS" ${ARGN})
  file(GLOB programs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/bench_*.cpp)
  foreach(program IN LISTS programs)
    get_filename_component(name ${program} NAME_WE)
    quivern_add_bench(${name} SOURCES ${program} LIBS ${F_LIBS})
  endforeach()
endfunction()

# quivern_add_library_folder(<target> [LIBS <targets>...]): one static library of every
# .cpp and .h in the current folder.
function(quivern_add_library_folder target)
  cmake_parse_arguments(F "" "" "LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${target} PUBLIC ${F_LIBS})
endfunction()

# Folders under scenes/ whose layouts belong to the QML module of a library above the shell
# (each such library holds the classes its layouts' roots are made of).
set(QUIVERN_SCENE_MODULE_FOLDERS screens map battle dev)

# quivern_scene_files(<out> <folder>): the .qml files under scenes/<folder> ("" for the shell's
# own: everything under scenes/ outside the folders above), each aliased to its path below
# scenes/, so "qrc:/<module path>/<path>" names it whatever folder it sits in.
function(quivern_scene_files out folder)
  if(folder STREQUAL "")
    file(GLOB_RECURSE files CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR}/scenes ${PROJECT_SOURCE_DIR}/scenes/*.qml)
    foreach(owned IN LISTS QUIVERN_SCENE_MODULE_FOLDERS)
      list(FILTER files EXCLUDE REGEX "^${owned}/")
    endforeach()
  else()
    file(GLOB_RECURSE files CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR}/scenes ${PROJECT_SOURCE_DIR}/scenes/${folder}/*.qml)
  endif()
  set(paths "")
  foreach(scene IN LISTS files)
    set_source_files_properties(${PROJECT_SOURCE_DIR}/scenes/${scene} PROPERTIES QT_RESOURCE_ALIAS ${scene})
    list(APPEND paths ${PROJECT_SOURCE_DIR}/scenes/${scene})
  endforeach()
  set(${out} ${paths} PARENT_SCOPE)
endfunction()
