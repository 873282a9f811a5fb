% Copyright (c) 2026, The colblend and vecblend authors
% SPDX-License-Identifier: BSD-3-Clause

% Calls FCN asking for K outputs, as [a, b, ...] = fcn () would.
function call_with_outputs (k, fcn)
  out = cell (1, k);
  [out{:}] = fcn ();
endfunction
