% Copyright (c) 2026, The colblend and vecblend authors
% SPDX-License-Identifier: BSD-3-Clause

% The committed golden table (tests/golden/golden_results.txt) through the
% modules first on the path: every fixture's queries in one call of colblend
% with each method code over all its columns, and of vecblend on its first
% column with and without "equi". Every value must have its row's bits
% (a NaN matches any NaN). Returns the number of failures.
function failures = golden_e2e ()
  here = fileparts (mfilename ("fullpath"));
  fixtures = read_golden (fullfile (here, "..", "..", "tests", "golden", "golden_results.txt"));
  failures = 0;
  values = 0;
  for f = fixtures
    fx = f{1};
    calls = {"colblend search", colblend(fx.x, fx.y, fx.q, int32 (0)), fx.search;
             "colblend uniform grid", colblend(fx.x, fx.y, fx.q, int32 (1)), fx.uniform;
             "vecblend search", vecblend(fx.x, fx.y(:, 1), fx.q), fx.search(:, 1);
             "vecblend equi", vecblend(fx.x, fx.y(:, 1), fx.q, "equi"), fx.uniform(:, 1)};
    for c = 1:rows (calls)
      [got, want] = calls{c, 2:3};
      values += numel (want);
      if (! isequal (size (got), size (want)))
        printf ("FAIL golden %s, %s: size [%s], expected [%s]\n", fx.name, calls{c, 1}, ...
                num2str (size (got)), num2str (size (want)));
        failures += 1;
        continue;
      endif
      same = typecast (got(:), "uint64") == typecast (want(:), "uint64") ...
             | (isnan (got(:)) & isnan (want(:)));
      if (! all (same))
        i = find (! same, 1);
        printf ("FAIL golden %s, %s: value %d is %s, expected %s\n", fx.name, calls{c, 1}, i, ...
                num2hex (got(i)), num2hex (want(i)));
        failures += 1;
      endif
    endfor
  endfor
  printf ("golden table: %d fixtures, %d values, %d failure(s)\n", numel (fixtures), values, failures);
endfunction

% The fixtures of the table: name, edges x (a row), values y (one column per
% "y" line), queries q (a column) and the expected search and uniform-grid
% results (one row per query, one column per table column).
function fixtures = read_golden (file)
  text = fileread (file);
  fixtures = {};
  fx = [];
  for line = strsplit (text, "\n")
    words = strsplit (strtrim (line{1}));
    switch (words{1})
      case "fixture"
        if (! isempty (fx)) fixtures{end+1} = fx; endif
        fx = struct ("name", words{2}, "x", [], "y", [], "q", [], "search", [], "uniform", []);
      case "x"
        fx.x = hex_doubles (words(2:end));
      case "y"
        fx.y(:, end+1) = hex_doubles (words(2:end))';
      case "q"
        bar = find (strcmp (words, "|"));
        fx.q(end+1, 1) = hex_doubles (words(2));
        fx.search(end+1, :) = hex_doubles (words(4:bar-1));
        fx.uniform(end+1, :) = hex_doubles (words(bar+1:end));
    endswitch
  endfor
  if (! isempty (fx)) fixtures{end+1} = fx; endif
endfunction

% Hex doubles as C's %a writes them ("-0x1.8p+3", "0x0.0000000000001p-1022"),
% "nan", "inf" and "-inf", read exactly: at most 13 hex digits after the
% point hold 52 bits, and pow2 scales without rounding.
function v = hex_doubles (words)
  v = zeros (1, numel (words));
  for i = 1:numel (words)
    w = words{i};
    switch (w)
      case "nan", v(i) = NaN;
      case "inf", v(i) = Inf;
      case "-inf", v(i) = -Inf;
      otherwise
        t = regexp (w, '^(?<sign>-?)0x(?<lead>[0-9a-f])\.?(?<frac>[0-9a-f]*)p(?<exp>[-+]\d+)$', ...
                    "names", "once");
        if (isempty (t) || isempty (t.lead))
          error ("golden_e2e: '%s' is not a hex double", w);
        endif
        mantissa = hex2dec (t.lead);
        if (! isempty (t.frac))
          mantissa += hex2dec (t.frac) / 16 ^ numel (t.frac);
        endif
        v(i) = pow2 (mantissa, str2double (t.exp));
        if (! isempty (t.sign)) v(i) = -v(i); endif
    endswitch
  endfor
endfunction
