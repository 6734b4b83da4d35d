# Finds the outside libraries, or stops with the name of the package to install.

function(require found what package)
  if(NOT ${found})
    message(FATAL_ERROR "${what} is missing: install the Debian package ${package}.")
  endif()
endfunction()

# The free-threaded build has no global lock, which the bindings rely on. Its interpreter is asked before the
# search for its headers, which would stop with a vaguer message; a foreign build's extension suffix says so.
set(free_threaded "Velmora is not built for a free-threaded CPython: use the interpreter with the global lock.")
if(DEFINED Python_EXECUTABLE AND NOT VELMORA_FOREIGN_PYTHON)
  execute_process(
    COMMAND ${Python_EXECUTABLE} -c "import sysconfig; print(sysconfig.get_config_var('Py_GIL_DISABLED') or 0)"
    OUTPUT_VARIABLE gil_disabled OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(gil_disabled STREQUAL "1")
    message(FATAL_ERROR ${free_threaded})
  endif()
endif()
if(Python_SOABI MATCHES "^cpython-[0-9]+t")
  message(FATAL_ERROR ${free_threaded})
endif()

# The interpreters that the module is built and tested for.
set(supported_pythons 3.11 3.13 3.14 3.15)

if(VELMORA_FOREIGN_PYTHON)
  # The module is built for the interpreter whose headers Python_INCLUDE_DIR names, with the extension suffix
  # Python_SOABI, while the interpreter on the path runs the build's scripts and tells where NumPy's headers
  # are: so a wheel for a newer Python can be built with the toolchain of an older system.
  find_package(Python QUIET COMPONENTS Development.Module)
  require(Python_FOUND "The Python headers that Python_INCLUDE_DIR names" python3-dev)
  find_package(Python3 QUIET COMPONENTS Interpreter NumPy)
  require(Python3_NumPy_FOUND "NumPy for the interpreter that runs the build" python3-numpy)
  set(build_python ${Python3_EXECUTABLE})
  add_library(Python::NumPy INTERFACE IMPORTED)
  target_include_directories(Python::NumPy INTERFACE ${Python3_NumPy_INCLUDE_DIRS})
else()
  find_package(Python 3.11...<3.16 QUIET COMPONENTS Interpreter Development.Module NumPy)
  require(Python_FOUND "Python with its headers" python3-dev)
  if(NOT Python_NumPy_FOUND)
    message(FATAL_ERROR "NumPy is missing: install the Python package numpy.")
  endif()
  set(build_python ${Python_EXECUTABLE})
endif()
if(NOT "${Python_VERSION_MAJOR}.${Python_VERSION_MINOR}" IN_LIST supported_pythons)
  message(FATAL_ERROR "Velmora is built for CPython ${supported_pythons}, not for ${Python_VERSION}.")
endif()
find_package(Boost 1.81 QUIET CONFIG)
require(Boost_FOUND "Boost 1.81" libboost1.81-dev)

# Linked statically, so that the module needs nothing at run time beyond the C and C++ runtimes.
find_path(ZSTD_INCLUDE_DIR zstd.h)
find_library(ZSTD_STATIC_LIBRARY libzstd.a)
require(ZSTD_INCLUDE_DIR "zstd" libzstd-dev)
require(ZSTD_STATIC_LIBRARY "The static library of zstd" libzstd-dev)
# Other versions of zstd compress to other bytes, and blobs must be the same bytes in every build.
set(VELMORA_ZSTD_VERSION 1.5.4)
file(STRINGS ${ZSTD_INCLUDE_DIR}/zstd.h zstd_numbers REGEX "^#define ZSTD_VERSION_(MAJOR|MINOR|RELEASE) ")
list(TRANSFORM zstd_numbers REPLACE "^#define ZSTD_VERSION_[A-Z]+ +([0-9]+).*" "\\1")
list(JOIN zstd_numbers . zstd_version)
if(NOT zstd_version STREQUAL VELMORA_ZSTD_VERSION)
  message(FATAL_ERROR "zstd ${zstd_version} is found in ${ZSTD_INCLUDE_DIR}, where the build needs zstd "
                      "${VELMORA_ZSTD_VERSION}: set ZSTD_INCLUDE_DIR and ZSTD_STATIC_LIBRARY to its files, "
                      "as scripts/pinned-libraries lays them out.")
endif()

# The tables of src/utils/unicode_properties.cpp are made from these files.
set(VELMORA_UNICODE_DATA /usr/share/unicode CACHE PATH "A folder of the Unicode Character Database 15.0.0")
if(NOT EXISTS ${VELMORA_UNICODE_DATA}/DerivedCoreProperties.txt)
  message(FATAL_ERROR "The Unicode Character Database is missing: install the Debian package unicode-data, "
                      "or set VELMORA_UNICODE_DATA to a folder of the files of UCD.zip, version 15.0.0.")
endif()
file(STRINGS ${VELMORA_UNICODE_DATA}/DerivedCoreProperties.txt unicode_version LIMIT_COUNT 1)
if(NOT unicode_version MATCHES "-15\\.0\\.0\\.txt")
  message(FATAL_ERROR "${VELMORA_UNICODE_DATA} holds another version of the Unicode Character Database "
                      "(${unicode_version}): set VELMORA_UNICODE_DATA to the files of version 15.0.0, as "
                      "scripts/pinned-libraries lays them out.")
endif()
