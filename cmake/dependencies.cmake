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

find_package(ICU QUIET COMPONENTS uc)
require(ICU_FOUND "ICU" libicu-dev)

find_path(ZSTD_INCLUDE_DIR zstd.h)
find_library(ZSTD_LIBRARY zstd)
require(ZSTD_INCLUDE_DIR "zstd" libzstd-dev)
require(ZSTD_LIBRARY "zstd" libzstd-dev)
