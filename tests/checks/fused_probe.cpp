// Copyright (c) 2026, The colblend and vecblend authors
// SPDX-License-Identifier: BSD-3-Clause
//
// Code that the compiler is allowed to fuse (built with -ffp-contract=fast):
// the generated-code check must find a fused multiply-add in each object
// made from it, on every processor. One form per object, chosen by
// BLEND_PROBE_FORM, as the check names the first fused operation it meets
// only. x86-64 has fused instructions only with FMA; these functions alone
// ask for it, by attribute, so that no build flag anywhere names fma. The
// objects are read, never linked or run.
#if defined(__x86_64__)
#define PROBE_FUSED __attribute__((target("fma")))
#else
#define PROBE_FUSED
#endif
#if BLEND_PROBE_FORM == 1
PROBE_FUSED double probe_add(double a, double b, double c) { return a * b + c; }
#elif BLEND_PROBE_FORM == 2
PROBE_FUSED double probe_sub(double a, double b, double c) { return a * b - c; }
#elif BLEND_PROBE_FORM == 3
PROBE_FUSED double probe_negated(double a, double b, double c) { return c - a * b; }
#else
PROBE_FUSED void probe_loop(double* r, const double* a, const double* b, const double* c, int n) {
  for (int i = 0; i < n; ++i) r[i] = a[i] * b[i] + c[i];
}
#endif
