% Copyright (c) 2026, The colblend and vecblend authors
% SPDX-License-Identifier: BSD-3-Clause

% Each module's .oct has a Texinfo doc string (generated at build time) that
% says what its help file says: the usage lines as a usage block, the first
% sentence without the name in front (what lookfor shows, and "extrapolation"
% in it, so that lookfor finds the module by either word), and the body and
% "See also" word for word once rendered. The help file itself stays plain
% text with MATLAB's first line, for the MEX files. Both read as Octave users
% read interp1's: `help <name>` under 100 lines, none of them wider than 80
% columns but Octave's first, which names the file wherever it is installed,
% and so the help file's lines too. Returns the number of failures.
function failures = help_agrees (oct_dir, help_dir, modules)
  addpath (oct_dir);
  failures = 0;
  for name = modules
    name = name{1};
    [text, format] = get_help_text (name);
    [plain, plain_format] = get_help_text (fullfile (help_dir, [name ".m"]));
    % The help file's own lines (get_help_text drops its blank ones).
    lines = strsplit (fileread (fullfile (help_dir, [name ".m"])), "\n");
    % The help is the first comment block that is no copyright notice
    % (strsplit has dropped the blank line between them).
    while (strncmp (lines{1}, "% Copyright", 11) || strncmp (lines{1}, "% SPDX", 6))
      lines(1) = [];
    endwhile
    lines = lines(1:find (! strncmp (lines, "%", 1), 1) - 1);
    lines = regexprep (lines, '^%', "");
    h1 = regexprep (lines{1}, '^\s*[A-Z]+\s+', "");
    usage = lines(3:find (cellfun (@(l) isempty (strtrim (l)), lines(3:end)), 1) + 1);
    body = strjoin (lines(numel (usage) + 3:end), " ");
    body = regexprep (body, 'See also ([^.]*)\.', "See also: $1");

    rendered = __makeinfo__ (text, "plain text");
    sentence = get_first_help_sentence (name, 1024);
    flat = @(s) regexprep (strtrim (s), '\s+', " ");
    shown = regexp (evalc (["help " name]), '\n', "split");
    if (isempty (shown{end}))
      shown(end) = [];
    endif
    file_width = max (cellfun (@numel, regexp (fileread (fullfile (help_dir, [name ".m"])), '\n', "split")));
    checks = {
      "the .oct's help is Texinfo",           strcmp(format, "texinfo")
      "the help file is plain text",          strcmp(plain_format, "plain text")
      "MATLAB's first line, name first",      strncmpi(strtrim(lines{1}), name, numel(name))
      "first sentence without the name",      strcmp(flat(sentence), flat(h1))
      "first sentence says extrapolation",    ! isempty(strfind(sentence, "extrapolation"))
      "a usage line per usage",               numel(strfind(rendered, [" -- "])) == numel(usage)
      "the body, word for word",              ! isempty(strfind(flat(rendered), flat(body)))
      "help under 100 lines",                 numel(shown) < 100
      "help within 80 columns",               all(cellfun(@numel, shown(2:end)) <= 80)
      "help file within 80 columns",          file_width <= 80
    };
    for i = 1:rows (checks)
      if (! checks{i, 2})
        printf ("FAIL help %s: %s (%d lines, widest %d)\n", name, checks{i, 1}, ...
                numel (shown), max (cellfun (@numel, shown(2:end))));
        failures += 1;
      endif
    endfor
  endfor
  found = lookfor ("extrapolation");
  for name = modules
    if (! any (strcmp (found, name{1})))
      printf ("FAIL lookfor extrapolation does not find %s\n", name{1});
      failures += 1;
    endif
  endfor
  printf ("help agrees: %d module(s), %d failure(s)\n", numel (modules), failures);
endfunction
