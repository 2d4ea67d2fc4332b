/*
 * Fills, multiplies, inverts, transposes and compares square arrays indexed by row, then column,
 * with templates that keep no state between calls. Functions with an output array build their
 * result locally and copy it out as the last step, so the output may be one of the inputs. invert
 * and determinant both reduce a working copy by row operations, but only invert takes a tolerance;
 * determinant treats just an exact zero pivot as singular.
 */
#pragma once
// Arithmetic shared by the 3x3 and 4x4 matrices, over plain N x N arrays.
#include <algorithm>
#include <cmath>
#include <utility>

namespace TyGeSquareMatrix {
template <int N> using Entries = double[N][N];

template <int N>
void setIdentity(Entries<N>& m)
{
    for (int r = 0; r < N; ++r)
        for (int c = 0; c < N; ++c)
            m[r][c] = r == c ? 1.0 : 0.0;
}

// Written through a temporary, so that `out` may be `a` or `b`.
template <int N>
void multiply(const Entries<N>& a, const Entries<N>& b, Entries<N>& out)
{
    double result[N][N];
    for (int r = 0; r < N; ++r) {
        for (int c = 0; c < N; ++c) {
            double sum = 0.0;
            // Row of a times column of b: applied to a column vector, the product acts as b first
            // and then a.
            for (int k = 0; k < N; ++k)
                sum += a[r][k] * b[k][c];
            result[r][c] = sum;
        }
    }
    std::copy(&result[0][0], &result[0][0] + N * N, &out[0][0]);
}

template <int N>
double largestMagnitude(const Entries<N>& m)
{
    double largest = 0.0;
    for (int r = 0; r < N; ++r)
        for (int c = 0; c < N; ++c)
            largest = std::max(largest, std::fabs(m[r][c]));
    return largest;
}

// Gauss-Jordan elimination with partial pivoting. Fails, leaving `out` untouched, when a
// pivot is no larger than `tolerance` times the largest entry (a zero matrix always fails).
template <int N>
bool invert(const Entries<N>& m, double tolerance, Entries<N>& out)
{
    double work[N][N];
    double inverse[N][N];
    std::copy(&m[0][0], &m[0][0] + N * N, &work[0][0]);
    setIdentity<N>(inverse);
    // Scales with the matrix, so multiplying every entry by one factor does not decide whether it
    // inverts: a tolerance of 1e-10 with a largest entry of 1000 rejects pivots up to 1e-7. A
    // negative tolerance counts as 0.
    double threshold = std::max(tolerance, 0.0) * largestMagnitude<N>(m);
    for (int col = 0; col < N; ++col) {
        // Taking the largest remaining entry of the column as pivot avoids dividing by a tiny one,
        // which would magnify rounding errors.
        int pivot = col;
        for (int r = col + 1; r < N; ++r) {
            if (std::fabs(work[r][col]) > std::fabs(work[pivot][col]))
                pivot = r;
        }
        if (std::fabs(work[pivot][col]) <= threshold || work[pivot][col] == 0.0)
            return false;
        // Every row operation is done on both arrays: the steps that turn work into the identity
        // turn the identity into the inverse.
        for (int c = 0; c < N; ++c) {
            std::swap(work[col][c], work[pivot][c]);
            std::swap(inverse[col][c], inverse[pivot][c]);
        }
        double scale = 1.0 / work[col][col];
        for (int c = 0; c < N; ++c) {
            work[col][c] *= scale;
            inverse[col][c] *= scale;
        }
        // Rows above the pivot are cleared as well as those below, so no back substitution is
        // needed.
        for (int r = 0; r < N; ++r) {
            if (r == col || work[r][col] == 0.0)
                continue;
            // Read before the loop, because the loop overwrites work[r][col] on the way.
            double factor = work[r][col];
            for (int c = 0; c < N; ++c) {
                work[r][c] -= factor * work[col][c];
                inverse[r][c] -= factor * inverse[col][c];
            }
        }
    }
    std::copy(&inverse[0][0], &inverse[0][0] + N * N, &out[0][0]);
    return true;
}

// Determinant by elimination with partial pivoting.
template <int N>
double determinant(const Entries<N>& m)
{
    double work[N][N];
    std::copy(&m[0][0], &m[0][0] + N * N, &work[0][0]);
    double det = 1.0;
    for (int col = 0; col < N; ++col) {
        int pivot = col;
        for (int r = col + 1; r < N; ++r) {
            if (std::fabs(work[r][col]) > std::fabs(work[pivot][col]))
                pivot = r;
        }
        // No usable pivot is left in this column, so the rows are dependent and the determinant is
        // 0.
        if (work[pivot][col] == 0.0)
            return 0.0;
        if (pivot != col) {
            for (int c = 0; c < N; ++c)
                std::swap(work[col][c], work[pivot][c]);
            // Each row swap flips the sign: the rows (0,1) and (1,0) are swapped once, both pivots
            // are then 1, and the result is -1.
            det = -det;
        }
        det *= work[col][col];
        // Clearing below the diagonal is enough, since the determinant of a triangular matrix is
        // the product of its diagonal.
        for (int r = col + 1; r < N; ++r) {
            double factor = work[r][col] / work[col][col];
            for (int c = col; c < N; ++c)
                work[r][c] -= factor * work[col][c];
        }
    }
    return det;
}

template <int N>
void transpose(const Entries<N>& m, Entries<N>& out)
{
    // Needed when out is m: writing directly would overwrite entries before their mirror position
    // has read them.
    double result[N][N];
    for (int r = 0; r < N; ++r)
        for (int c = 0; c < N; ++c)
            result[r][c] = m[c][r];
    std::copy(&result[0][0], &result[0][0] + N * N, &out[0][0]);
}

// Translation entries (last column above the corner) are held to the point tolerance, all
// others to the vector tolerance.
template <int N>
bool isEqual(const Entries<N>& a, const Entries<N>& b, double pointTolerance, double vectorTolerance)
{
    for (int r = 0; r < N; ++r) {
        for (int c = 0; c < N; ++c) {
            // For N = 4 these are the entries [0][3], [1][3] and [2][3]; the corner [3][3] is held
            // to the vector tolerance.
            bool isTranslation = c == N - 1 && r < N - 1;
            double allowed = isTranslation ? pointTolerance : vectorTolerance;
            // The negated comparison makes a NaN difference count as unequal.
            if (!(std::fabs(a[r][c] - b[r][c]) <= allowed))
                return false;
        }
    }
    return true;
}
}
