\ Problem name: plan
Maximize
 profit: 3 x + 2 y - b + [ x * y - x^2 ] / 2 + 5
Subject To
 capacity: x + y <= 4
 x - 10 b <= 0
Bounds
 -1 <= y <= 8
Binaries
 b
Generals
 y
End
