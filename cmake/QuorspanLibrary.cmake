# Our own warnings, kept off third-party and generated code.
function(quorspan_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  if(QUORSPAN_WARNINGS_AS_ERRORS)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # GCC 12 at -O3 reports std::optional<QString> members as maybe-uninitialized when they are
    # not; keep the warning visible without failing optimised builds on it.
    target_compile_options(${target} PRIVATE -Wno-error=maybe-uninitialized)
  endif()
endfunction()

# Compiled a few files at a time as one (a unity build): most of a file's compile time goes to the
# Qt, GoogleTest and QML engine templates every file of a target instantiates again. Two files of a
# batch share one translation unit, so file-local names must differ within a target; GCC's
# subobject-linkage warning fires for every fixture declared in an anonymous namespace of an
# included file, which is what a test file is here.
function(quorspan_unity target)
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
endfunction()

# One static library per source folder. Headers are reached as "<folder>/File.h" through an
# include root that holds only this folder, so a library sees the headers of the libraries it
# links and nothing else: an include against the dependency direction fails to build.
function(quorspan_library name folder)
  cmake_parse_arguments(ARG "" "" "DEPENDS;QT" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
  list(FILTER sources EXCLUDE REGEX "\\.in$")
  if(NOT sources)
    # A folder whose classes have not arrived yet still makes a library to link against.
    set(sources "${CMAKE_BINARY_DIR}/generated/${name}_empty.cpp")
    file(WRITE "${sources}" "")
  endif()
  add_library(${name} STATIC ${sources})
  set(root "${CMAKE_BINARY_DIR}/include-roots/${folder}")
  get_filename_component(link_parent "${root}/${folder}" DIRECTORY)
  file(MAKE_DIRECTORY "${link_parent}") # "ui/kit" links inside "ui"
  if(NOT EXISTS "${root}/${folder}")
    file(CREATE_LINK "${CMAKE_CURRENT_SOURCE_DIR}" "${root}/${folder}" SYMBOLIC)
  endif()
  target_include_directories(${name} PUBLIC "$<BUILD_INTERFACE:${root}>")
  target_link_libraries(${name} PUBLIC ${ARG_DEPENDS})
  quorspan_warnings(${name})
  # The Qt and standard headers nearly every file includes, parsed once per library: a third of
  # the build's time went to parsing them again for each file.
  target_precompile_headers(${name} PRIVATE "${PROJECT_SOURCE_DIR}/cmake/pch/Core.h")
  quorspan_unity(${name})
endfunction()

# One QML module per screen folder: the folder's library (quorspan_library) with its .qml files,
# URI e.g. Quorspan.Shell, compiled into the resource root /qt/qml. The module's plugin target is
# <name>plugin; the application imports it with Q_IMPORT_QML_PLUGIN(<URI, dots as underscores>Plugin).
function(quorspan_qml_library name folder uri)
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  quorspan_library(${name} ${folder} DEPENDS Qt6::Gui Qt6::Qml Qt6::Quick Qt6::QuickControls2 ${ARG_DEPENDS})
  # Its view models and the C++ compiled from its QML files share the QML engine's headers.
  target_precompile_headers(${name} PRIVATE "${PROJECT_SOURCE_DIR}/cmake/pch/Qml.h")
  file(GLOB qml RELATIVE "${CMAKE_CURRENT_SOURCE_DIR}" CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.qml")
  string(REPLACE "." "/" uri_path "${uri}")
  qt_add_qml_module(${name}
    URI ${uri}
    VERSION 1.0
    RESOURCE_PREFIX /qt/qml
    OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/qml/${uri_path}"
    QML_FILES ${qml})
endfunction()
