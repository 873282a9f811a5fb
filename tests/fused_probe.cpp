// Copyright (c) 2026, The colblend and vecblend authors
// SPDX-License-Identifier: BSD-3-Clause
//
// Code that the compiler is allowed to fuse (built with -ffp-contract=fast,
// and -mfma on x86-64): the generated-code check must find a fused
// multiply-add in each object made from it, on every processor. One form
// per object, chosen by BLEND_PROBE_FORM, as the check names the first
// fused operation it meets only.
#if BLEND_PROBE_FORM == 1
double probe_add(double a, double b, double c) { return a * b + c; }
#elif BLEND_PROBE_FORM == 2
double probe_sub(double a, double b, double c) { return a * b - c; }
#elif BLEND_PROBE_FORM == 3
double probe_negated(double a, double b, double c) { return c - a * b; }
#else
void probe_loop(double* r, const double* a, const double* b, const double* c, int n) {
  for (int i = 0; i < n; ++i) r[i] = a[i] * b[i] + c[i];
}
#endif
