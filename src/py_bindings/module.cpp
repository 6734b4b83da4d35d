#include <Python.h>

PyMODINIT_FUNC PyInit__core() {
    static PyModuleDef definition{PyModuleDef_HEAD_INIT, "_core", ""};
    return PyModule_Create(&definition);
}
