% Counts 1 failure, and prints it, unless calling FCN raises the error ID with
% a message that starts with the module name (Octave's prefix for MEX
% errors) and says more than that.
function failed = expect_error (name, fcn, id, module)
  failed = 0;
  try
    fcn ();
    printf ("FAIL %s: no error, expected %s\n", name, id);
    failed = 1;
  catch err
    if (! strcmp (err.identifier, id))
      printf ("FAIL %s: identifier '%s' (%s), expected %s\n", name, err.identifier, err.message, id);
      failed = 1;
    elseif (! strncmp (err.message, [module ": "], numel (module) + 2)
            || numel (err.message) <= numel (module) + 2)
      printf ("FAIL %s: message '%s'\n", name, err.message);
      failed = 1;
    endif
  end_try_catch
endfunction
