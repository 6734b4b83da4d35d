"""A polynomial in plain dicts: slow and obvious, with the same order of floating-point operations."""

import copy
from collections import Counter
from itertools import product


class Polynomial:
    def __init__(self, vtypes, offset=0.0):
        self.vtypes = vtypes  # The name of each variable's type, by index.
        self.offset = offset
        self.terms = {}  # Ascending indices to coefficient; zeros are kept.
        self.has_quadratic = False
        self.marks = set()
        self.length = 0

    def of_degree(self, degree):
        return sorted((key, c) for key, c in self.terms.items() if min(len(key), 3) == degree)

    def in_order(self):
        return self.of_degree(1) + self.of_degree(2) + self.of_degree(3)

    def mark(self, indices):
        self.marks.update(indices)
        self.length = max([self.length, *(i + 1 for i in indices)])

    def store(self, key, c):
        self.mark(key)
        self.terms[key] = self.terms.get(key, 0.0) + c

    def add_term(self, indices, c):
        self.mark(indices)
        key = []
        for i, count in sorted(Counter(indices).items()):
            key += [i] * {"Binary": 1, "Spin": count % 2}.get(self.vtypes[i], count)
        self.has_quadratic |= 2 in (len(indices), len(key))
        if not key:
            self.offset += c
        elif c != 0 or len(key) > 2:
            self.store(tuple(key), c)

    def pruned(self):
        self.terms = {key: c for key, c in self.terms.items() if c != 0 or len(key) == 1}
        self.has_quadratic = bool(self.of_degree(2))
        return self

    def plus(self, other, sign=1.0):
        result = copy.deepcopy(self)
        result.length = max(self.length, other.length)
        result.offset += sign * other.offset
        for key, c in other.in_order():
            (result.add_term if len(key) == 2 else result.store)(key, -c if sign < 0 else c)
        return result

    def copied(self):
        """A copy to grow apart, which shares the keys and numbers: neither can change."""
        result = copy.copy(self)
        result.terms, result.marks = dict(self.terms), set(self.marks)
        return result

    def mapped(self, change):
        result = copy.deepcopy(self)
        result.offset = change(self.offset)
        result.terms = {key: change(c) for key, c in self.terms.items()}
        return result

    def scaled(self, factor):
        return self.mapped(lambda c: c * factor).pruned()

    def times_variable(self, index):
        result = Polynomial(self.vtypes)
        result.marks, result.length = set(self.marks), self.length
        for key, c in [((), self.offset), *self.in_order()]:
            result.add_term((*key, index), c)
        return result.pruned()

    def times(self, other):
        a0, a1, a2, a3 = [[((), self.offset)], *map(self.of_degree, (1, 2, 3))]
        b0, b1, b2, b3 = [[((), other.offset)], *map(other.of_degree, (1, 2, 3))]
        result = Polynomial(self.vtypes)
        for outer, inner in [
            *[(a0, b0), (b1, a0), (a1, b0), (a1, b1)],
            *[(a2, b0), (b1, a2), (a2, b2), (b3, a2), (b2, a0), (a1, b2), (a3, b2)],
            *[(a3, b0), (a3, b1), (a3, b3), (b3, a0), (b3, a1)],
        ]:
            for (first, c), (second, d) in product(outer, inner):
                result.add_term(first + second, c * d)
        return result.pruned()

    def separated(self, indices):
        holding, rest = Polynomial(self.vtypes), Polynomial(self.vtypes, self.offset)
        for key, c in self.in_order():
            if c != 0:
                (holding if indices.intersection(key) else rest).add_term(key, c)
        return holding, rest

    def substituted(self, target, replacement):
        def times_factor(polynomial, index):
            return polynomial.times(replacement) if index == target else polynomial.times_variable(index)

        result = Polynomial(self.vtypes, 0.0 + self.offset)
        for key, c in self.in_order():
            if target not in key:
                result.add_term(key, c)
            elif len(key) == 1:
                result = result.plus(replacement.scaled(c))
            elif len(key) == 2:
                result = result.plus(times_factor(replacement, sum(key) - target).scaled(c))
            else:
                term = Polynomial(self.vtypes, c)
                for index in key:
                    term = times_factor(term, index)
                result = result.plus(term)
        if not any(target in key and c != 0 for key, c in replacement.terms.items()):
            result.marks.discard(target)
            result.terms = {key: c for key, c in result.terms.items() if target not in key}
        return result
