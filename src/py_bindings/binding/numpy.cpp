#include "py_bindings/binding/numpy.hpp"

#define NPY_NO_DEPRECATED_API NPY_1_25_API_VERSION
#define NPY_TARGET_VERSION NPY_1_25_API_VERSION
#include <numpy/arrayobject.h>

#include "utils/fault.hpp"
#include "utils/text.hpp"

namespace velmora::py::detail {
namespace {

static_assert(sizeof(npy_intp) == sizeof(std::size_t) && sizeof(npy_bool) == sizeof(bool));

int type_number(Dtype dtype) {
    constexpr std::array numbers{NPY_BOOL, NPY_INT32, NPY_INT64, NPY_UINT64, NPY_FLOAT64};
    return numbers[std::to_underlying(dtype)];
}

void load_numpy() {
    static bool is_loaded = false;
    if (is_loaded) return;
    if (running_python(_import_array) < 0) {
        const PyError error = PyError::fetch();
        if (!error.matches(PyExc_Exception)) throw error;
        fault(concat("NumPy cannot be loaded: ", error.description()));
    }
    is_loaded = true;
}

bool has_dtype(PyArrayObject* array, Dtype dtype) {
    const Object wanted =
        Object::steal(reinterpret_cast<PyObject*>(PyArray_DescrFromType(type_number(dtype))));
    return PyArray_EquivTypes(PyArray_DESCR(array), reinterpret_cast<PyArray_Descr*>(wanted.get())) != 0;
}

}  // namespace

NewArray new_array(Dtype dtype, std::span<const std::size_t> shape) {
    load_numpy();
    const auto* extents = reinterpret_cast<const npy_intp*>(shape.data());
    Object array =
        Object::steal(PyArray_SimpleNew(static_cast<int>(shape.size()), extents, type_number(dtype)));
    void* data = PyArray_DATA(reinterpret_cast<PyArrayObject*>(array.get()));
    return {std::move(array), data};
}

ArrayMemory array_memory(const Object& object, Dtype dtype, std::span<std::size_t> shape) {
    load_numpy();
    auto* array = reinterpret_cast<PyArrayObject*>(object.get());
    if (!PyArray_Check(object.get()) || std::cmp_not_equal(PyArray_NDIM(array), shape.size()) ||
        !has_dtype(array, dtype)) {
        constexpr std::array names{"bool", "int32", "int64", "uint64", "float64"};
        throw conversion_error(
            object, concat("ndarray[", names[std::to_underlying(dtype)], ", ndim=", shape.size(), ']'));
    }
    std::copy_n(PyArray_DIMS(array), shape.size(), shape.begin());
    return {.data = PyArray_DATA(array),
            .size = static_cast<std::size_t>(PyArray_SIZE(array)),
            .is_row_major = PyArray_IS_C_CONTIGUOUS(array) != 0,
            .is_column_major = PyArray_IS_F_CONTIGUOUS(array) != 0};
}

}  // namespace velmora::py::detail
