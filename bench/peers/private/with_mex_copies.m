% Copyright (c) 2026, The colblend and vecblend authors
% SPDX-License-Identifier: BSD-3-Clause

% Runs RUN () with the .oct files of OCT_DIR on the path and, beside them,
% the .mex files of MEX_DIR copied into a scratch folder as colblend_mex and
% vecblend_mex, so that both bindings are callable side by side; the scratch
% folder goes again afterwards, also after an error.
function with_mex_copies (oct_dir, mex_dir, run)
  scratch = tempname ();
  mkdir (scratch);
  unwind_protect
    for name = {"colblend", "vecblend"}
      copyfile (fullfile (mex_dir, [name{1} "." mexext()]), fullfile (scratch, [name{1} "_mex." mexext()]));
    endfor
    addpath (oct_dir, scratch);
    run ();
  unwind_protect_cleanup
    rmpath (scratch);
    confirm_recursive_rmdir (false, "local");
    rmdir (scratch, "s");
  end_unwind_protect
endfunction
