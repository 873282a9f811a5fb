% Calls FCN asking for K outputs, as [a, b, ...] = fcn () would.
function call_with_outputs (k, fcn)
  out = cell (1, k);
  [out{:}] = fcn ();
endfunction
