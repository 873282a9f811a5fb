% Copyright (c) 2026, The colblend and vecblend authors
% SPDX-License-Identifier: BSD-3-Clause

% __blend_assert_same_bits__ (R, WANT)
%   Internal to the self-tests of colblend and vecblend.
%
%   Fails unless R has the bits of WANT, with a NaN wherever
%   WANT has one.
function __blend_assert_same_bits__ (r, want)
  assert (size (r), size (want));
  nan = isnan (want);
  assert (isnan (r), nan);
  assert (typecast (r(! nan), "uint64"), typecast (want(! nan), "uint64"));
endfunction
