% Copyright (c) 2026, The colblend and vecblend authors
% SPDX-License-Identifier: BSD-3-Clause

% help prints the same text for each module's .oct (its DEFUN_DLD doc
% string, generated at build time) as for the help file it was generated
% from, and Octave reads it as plain text, as it reads the .m file's.
% Returns the number of failures.
function failures = help_agrees (oct_dir, help_dir, modules)
  addpath (oct_dir);
  failures = 0;
  for name = modules
    [text, format] = get_help_text (name{1});
    [want, want_format] = get_help_text (fullfile (help_dir, [name{1} ".m"]));
    if (! strcmp (text, want) || ! strcmp (format, want_format) || isempty (strtrim (text)))
      printf ("FAIL help %s (%s): '%s'\nexpected (%s): '%s'\n", name{1}, format, text, want_format, want);
      failures += 1;
    endif
  endfor
  printf ("help agrees: %d module(s), %d failure(s)\n", numel (modules), failures);
endfunction
