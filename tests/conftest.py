import pytest

import velmora as vl


@pytest.fixture
def env():
    """An environment that is active for the length of the test."""
    with vl.Environment() as environment:
        yield environment
