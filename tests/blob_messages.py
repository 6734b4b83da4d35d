"""The blob format as Google's `protobuf` and the `zstandard` package read and write it."""

import tempfile
from pathlib import Path
from types import SimpleNamespace

import zstandard
from google.protobuf import descriptor_pb2, message_factory
from grpc_tools import protoc


def compile_messages():
    docs = Path(__file__).parent.parent / "docs"
    with tempfile.NamedTemporaryFile() as output:
        assert protoc.main(["protoc", f"-I{docs}", f"--descriptor_set_out={output.name}", "blob.proto"]) == 0
        files = descriptor_pb2.FileDescriptorSet.FromString(output.read()).file
    classes = message_factory.GetMessages(files)
    return SimpleNamespace(**{name.removeprefix("velmora."): each for name, each in classes.items()})


pb = compile_messages()


def as_bytes(message):
    return message if isinstance(message, bytes) else message.SerializeToString()


def envelope(data, compressed, version=0):
    inner = pb.SerCompressed(compressed=compressed, data=data)
    return as_bytes(pb.SerVersioned(version=version, data=as_bytes(inner)))


def wrap(payload, version=0, compress=False):
    """The blob around a message or its bytes."""
    data = as_bytes(payload)
    return envelope(zstandard.compress(data) if compress else data, compress, version)


def layers(blob):
    outer = pb.SerVersioned.FromString(blob)
    return outer.version, pb.SerCompressed.FromString(outer.data)


def payload_of(blob):
    _, inner = layers(blob)
    if inner.compressed:
        return zstandard.ZstdDecompressor().decompressobj().decompress(inner.data)
    return inner.data
