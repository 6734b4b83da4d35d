Minimize
 obj: 2 x1 + 3 x2 - x3 + [ 4 x1 * x2 + x3 ^ 2 ]
Such That
 c0: x1 + x2 >= 1
 e: -2 x1 + x3 = 0.5
 x2 - 1e-05 x3 <= 7
Bound
 x1 free
 0 <= x3 <= inf
 x2 <= 3
Integers
 x2
End
