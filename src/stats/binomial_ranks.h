// Order-statistic ranks from the binomial distribution: the rank search for a
// percentile's confidence bound and the table of confidence ranks for the
// plot's bands. X ~ Bin(n, q) counts the units of n below the q-quantile;
// K(k; n, q) = P(X <= k). The c-rank of rank j is the q at which
// P(X >= j) = c. All arithmetic is extended; the range of the sums is kept by
// exact power-of-two scaling, so n up to 32767 works for any q.
#pragma once

#include <cstdint>
#include <vector>

namespace velmora {

// Tolerance the callers pass to the rank routines.
inline constexpr float RANK_TOLERANCE = 0.0001f;

// K(k; n, q): the terms u_0 = 1, u_i = u_{i-1} * t * (n - i + 1) / i with
// t = q / (1 - q), summed in order and multiplied by (1 - q)^n formed by n
// repeated products. Equal to the plain extended computation wherever that
// one stays in range. 0 for k < 0; q <= 0 gives 1, q >= 1 gives 1 only for
// k >= n.
long double binomialCdf(int k, int n, long double q);

// K(k; n, q) < target, decided as binomialCdf would decide it (a quick
// estimate settles clear cases; near the target the full sums run).
bool binomialCdfBelow(int k, int n, long double q, long double target);

// The c-rank of rank j by bisection on [0, 1] until the bracket is narrower
// than tol; j = n + 1 gives the value next to 1 (0.99997 with tol 0.0001).
float confidenceRank(int j, int n, float c, float tol);

// Highest rank r whose order statistic lies below the P-quantile with
// probability at least C, with P taken from Pa on entry. When r > 0, Pa and Pb
// become the C-ranks of ranks r and r + 1 (Pa <= P < Pb); when r = 0 (no such
// rank, or P outside (0, 1)) both keep the value P. Takes O(n) time.
void rankSearch(int16_t& r, int16_t n, float C, float& Pa, float& Pb, float tol);

// Clears table and fills it with the c-ranks of ranks 1, 1 + step, ... up to
// (n + 1) / 2 and of their mirror ranks n + 1 - j, in ascending rank order
// (the middle rank of an odd n once). Nothing for step < 1 or n < 1.
void rankTable(int16_t step, int16_t n, float c, std::vector<float>& table, float tol);

}  // namespace velmora
