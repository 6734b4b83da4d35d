Min
 obj: 2 (x + y) z + x y z - 3
s.t.
 st: x^3 + y <= 9
 lim: [ z * z ] / 2 >= -1
Bounds
 -inf <= z <= 1e30
 y = 2
Bin
 x
Semis
End
