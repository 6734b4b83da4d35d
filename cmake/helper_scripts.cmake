# Embeds the translators' Python scripts: the text of scripts/NAME.py becomes the constant `script::NAME`.

file(GLOB script_files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/py_bindings/py_translator/scripts/*.py)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${script_files})

set(script_constants "")
foreach(path IN LISTS script_files)
  cmake_path(GET path STEM name)
  file(READ ${path} text)
  string(APPEND script_constants "inline constexpr const char* ${name} = R\"python(${text})python\";\n")
endforeach()
file(CONFIGURE OUTPUT ${generated}/helper_scripts.inc CONTENT "@script_constants@" @ONLY)
