# Finds the outside libraries, or stops with the name of the package to install.

function(require found what package)
  if(NOT ${found})
    message(FATAL_ERROR "${what} is missing: install the Debian package ${package}.")
  endif()
endfunction()

find_package(Python 3.11 EXACT QUIET COMPONENTS Interpreter Development.Module)
require(Python_FOUND "Python 3.11 with its headers" python3-dev)

find_package(Python 3.11 EXACT QUIET COMPONENTS Interpreter Development.Module NumPy)
if(NOT Python_NumPy_FOUND)
  message(FATAL_ERROR "NumPy is missing: install the Python package numpy.")
endif()

find_package(Boost 1.81 QUIET CONFIG)
require(Boost_FOUND "Boost 1.81" libboost1.81-dev)

# Linked statically, so that the module needs nothing at run time beyond the C and C++ runtimes.
find_path(ZSTD_INCLUDE_DIR zstd.h)
find_library(ZSTD_STATIC_LIBRARY libzstd.a)
require(ZSTD_INCLUDE_DIR "zstd" libzstd-dev)
require(ZSTD_STATIC_LIBRARY "The static library of zstd" libzstd-dev)

# The tables of src/utils/unicode_properties.cpp are made from these files.
set(VELMORA_UNICODE_DATA /usr/share/unicode CACHE PATH "A folder of the Unicode Character Database 15.0.0")
if(NOT EXISTS ${VELMORA_UNICODE_DATA}/DerivedCoreProperties.txt)
  message(FATAL_ERROR "The Unicode Character Database is missing: install the Debian package unicode-data, "
                      "or set VELMORA_UNICODE_DATA to a folder of the files of UCD.zip, version 15.0.0.")
endif()
