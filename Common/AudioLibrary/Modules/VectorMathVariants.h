#pragma once

// The AVX and AVX2 variants of VectorMath's tangent, each in a file of its own compiled for its
// instruction set (the vector function ABI passes the variants' vectors in AVX registers). Those
// files hold nothing else, so no code of theirs is shared with the rest of the program. Call a
// variant only while its kernel level is in force (VectorKernels.h).

namespace VectorMathVariants
{
void tanhOfFourAvx(double* values) noexcept;
double tanhOfOneAvx(double x) noexcept;
void tanhOfFourAvx2(double* values) noexcept;
double tanhOfOneAvx2(double x) noexcept;
} // namespace VectorMathVariants
