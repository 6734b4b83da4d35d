// The docstrings of the methods that encode and decode.
#pragma once

#include <string_view>

namespace velmora::py::doc {

struct BlobMethods {
    std::string_view encode;
    std::string_view serialize;
    std::string_view decode;
    std::string_view deserialize;
};

constexpr BlobMethods environment_blobs{
    .encode = R"(Serialize the environment into a compact binary format.

This is the preferred method for persisting an environment's state.

Parameters
----------
compress : bool, optional
    Whether to compress the binary output. Default is `True`.
level : int, optional
    Compression level (e.g., from 0 to 9). Default is `3`.

Returns
-------
bytes
    Encoded binary representation of the environment.

Raises
------
CompressionError
    If compression fails.)",
    .serialize = "Alias for `encode()`.\n\nSee `encode()` for full usage details.",
    .decode = R"(Parameters
----------
data : bytes
    The binary data returned from `Environment.encode()`.

Raises
------
DecodeError
    If decoding fails due to corruption or incompatibility.
OSError
    If the data is marked compressed but does not decompress.)",
    .deserialize = "Alias for `decode()`.\n\nSee `decode()` for full usage details.",
};

constexpr BlobMethods expression_blobs{
    .encode = R"(Serialize the expression into a compact binary format.

Parameters
----------
compress : bool, optional
    Whether to compress the data. Default is True.
level : int, optional
    Compression level (0–9). Default is 3.

Returns
-------
bytes
    Encoded representation of the expression.

Raises
------
CompressionError
    If compression fails.
VariableNotExistingError
    If a term holds a removed variable whose slot another variable has taken since.)",
    .serialize = "Alias for `encode()`.\n\nSee `encode()` for full documentation.",
    .decode = R"(Reconstruct an expression from encoded bytes.

Parameters
----------
data : bytes
    Binary blob returned by `encode()`.
env : Environment
    The environment whose variables the stored positions stand for.

Returns
-------
Expression
    Deserialized expression object.

Raises
------
DecodeError
    If decoding fails due to corruption or incompatibility.
OSError
    If the data is marked compressed but does not decompress.)",
    .deserialize = "Alias for `decode()`.\n\nSee `decode()` for full documentation.",
};

constexpr BlobMethods constraint_collection_blobs{
    .encode = R"(Serialize the constraint collection to a binary blob.

Parameters
----------
compress : bool, optional
    Whether to compress the data. Default is True.
level : int, optional
    The zstd compression level. Default is 3.

Returns
-------
bytes
    The constraints, without their environment.

Raises
------
CompressionError
    If compression fails.
VariableNotExistingError
    If a term holds a removed variable whose slot another variable has taken since.)",
    .serialize = "Alias for `encode()`.",
    .decode = R"(Deserialize an expression from binary constraint data.

Parameters
----------
data : bytes
    Binary blob returned by `encode()`.
env : Environment
    The environment whose variables the stored positions stand for.

Returns
-------
ConstraintCollection
    A new collection over the variables of `env`.

Raises
------
DecodeError
    If decoding fails due to corruption or incompatibility.
OSError
    If the data is marked compressed but does not decompress.)",
    .deserialize = "Alias for `decode()`.",
};

constexpr BlobMethods model_blobs{
    .encode = R"(Serialize the model into a compact binary format.

Parameters
----------
compress : bool, optional
    Whether to compress the data. Default is True.
level : int, optional
    The zstd compression level. Default is 3.

Returns
-------
bytes
    The model with its environment, but without its metadata.

Raises
------
CompressionError
    If compression fails.
VariableNotExistingError
    If a term holds a removed variable whose slot another variable has taken since.)",
    .serialize = "Alias for `encode()`.",
    .decode = R"(Reconstruct a model from binary data.

Parameters
----------
data : bytes
    Binary blob returned by `encode()`.

Returns
-------
Model
    A new model in a new environment.

Raises
------
DecodeError
    If decoding fails due to corruption or incompatibility.
OSError
    If the data is marked compressed but does not decompress.)",
    .deserialize = "Alias for `decode()`.",
};

constexpr BlobMethods solution_blobs{
    .encode = R"(Serialize the solution into a compact binary format.

Parameters
----------
compress : bool, optional
    Whether to compress the data. Default is True.
level : int, optional
    The zstd compression level. Default is 3.

Returns
-------
bytes
    Encoded representation of the solution.

Raises
------
CompressionError
    If compression fails.)",
    .serialize = "Alias for `encode()`.",
    .decode = R"(Reconstruct a solution object from binary data.

Parameters
----------
data : bytes
    Binary blob returned by `encode()`.

Returns
-------
Solution
    A new solution.

Raises
------
DecodeError
    If decoding fails due to corruption or incompatibility.
OSError
    If the data is marked compressed but does not decompress.)",
    .deserialize = "Alias for `decode()`.\n\nSee `decode()` for full documentation.",
};

}  // namespace velmora::py::doc
