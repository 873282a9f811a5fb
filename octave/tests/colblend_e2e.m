% Copyright (c) 2026, The colblend and vecblend authors
% SPDX-License-Identifier: BSD-3-Clause

% colblend inside Octave: worked example, agreement with interp1, every
% refusal, and the calls at the edges of the interface. Returns the number
% of failures (0 when everything passes).
function failures = colblend_e2e ()
  failures = 0;
  failures += worked_example ();
  failures += method_codes ();
  failures += against_interp1 ();
  failures += interp1_differences ("colblend", @blend_values);
  failures += refusals ();
  failures += after_an_error ();
  failures += interface_edges ();
  failures += integer_literals ();
  failures += help_text ();
  printf ("colblend in Octave: %d failure(s)\n", failures);
endfunction

function [x, y, xi, want] = example ()
  x = [0 1 2 3];
  y = 10 * [1 2 3] + ((1:4)').^2;
  xi = [-0.5 1.25 3.5];
  want = [9.5 19.5 29.5; 15.25 25.25 35.25; 29.5 39.5 49.5];
endfunction

function f = worked_example ()
  [x, y, xi, want] = example ();
  f = 0;
  % Row or column edges and queries give the same m-by-3 result, exactly.
  for code = {int32(1), int32(0)}
    c = code{1};
    f += expect_equal (sprintf ("example, method %d", c), colblend (x, y, xi, c), want);
    f += expect_equal (sprintf ("example, column edges and queries, method %d", c), ...
                       colblend (x', y, xi', c), want);
  endfor
  f += expect_equal ("example, three inputs", colblend (x, y, xi), want);
endfunction

function f = method_codes ()
  % On unequal edges the uniform grid (code 1 only) and the search differ:
  % the grid puts 3 into the segment from 5 to 6, the search into 1..5.
  x = [0 1 5 6];
  y = [0 10 30 60; 0 1 3 6]';
  f = 0;
  f += expect_equal ("int32(1) selects the uniform grid", colblend (x, y, 3, int32 (1)), [-30 -3]);
  f += expect_equal ("first element of int32([1 0])", colblend (x, y, 3, int32 ([1 0])), [-30 -3]);
  for c = int32 ([0 2 -1 7])
    f += expect_equal (sprintf ("int32(%d) selects the search", c), colblend (x, y, 3, c), [20 2]);
  endfor
  f += expect_equal ("no method: the search", colblend (x, y, 3), [20 2]);
endfunction

function f = against_interp1 ()
  rand ("state", 42);
  f = 0;
  cases = edge_cases ();
  for i = 1:numel (cases)
    x = cases(i).x;
    n = numel (x);
    span = max (x) - min (x);
    % Random queries around the edges, extrapolated ones included, and
    % the edges themselves.
    q = [min(x) - 0.3 * span + 1.6 * span * rand(997, 1); x(:)];
    for shape = {[n 1], [n 5], [n 3 4], [n 2 1]}
      dims = shape{1};
      y = 100 * randn (dims);
      want = interp1 (x, y, q, "linear", "extrap");
      tol = repmat (interp1_bound (x, y, q), [1 dims(2:end)]);
      methods = {int32(0)};
      if (cases(i).equal)
        methods{end + 1} = int32 (1);
      endif
      for c = methods
        code = c{1};
        name = sprintf ("%s edges, n = %d, table [%s], method %d", cases(i).name, n, ...
                        num2str (dims), code);
        f += expect_close (name, colblend (x, y, q, code), want, tol);
        % A row of queries gives the same rows.
        f += expect_close ([name ", row queries"], colblend (x, y, q', code), want, tol);
      endfor
    endfor
  endfor
endfunction

function f = refusals ()
  [x, y, xi] = example ();
  big = 2^31;
  % name, call, identifier
  cases = {
    % Too few inputs
    "no inputs",              @() colblend (),                          "nargin"
    "one input",              @() colblend (x),                         "nargin"
    "two inputs",             @() colblend (x, y),                      "nargin"
    % Classes of the three arrays
    "single edges",           @() colblend (single (x), y, xi),         "inputType"
    "int32 table",            @() colblend (x, int32 (y), xi),          "inputType"
    "char queries",           @() colblend (x, y, "ab"),                "inputType"
    "logical queries",        @() colblend (x, y, true),                "inputType"
    "complex edges",          @() colblend (complex (x, 0), y, xi),     "inputType"
    "complex table",          @() colblend (x, y + 1i, xi),             "inputType"
    "sparse edges",           @() colblend (sparse (x), y, xi),         "inputType"
    "sparse queries",         @() colblend (x, y, sparse (xi)),         "inputType"
    "cell queries",           @() colblend (x, y, {1}),                 "inputType"
    % Shapes
    "matrix edges",           @() colblend ([0 1; 2 3], y, xi),         "edgeShape"
    "3-D edges",              @() colblend (reshape (x, 1, 1, 4), y, xi), "edgeShape"
    "one edge",               @() colblend (1, 5, xi),                  "edgeShape"
    "no edges",               @() colblend (zeros (1, 0), y, xi),       "edgeShape"
    "table rows not n",       @() colblend (x, y(1:3, :), xi),          "tableShape"
    "table of a row",         @() colblend (x, y(:)', xi),              "tableShape"
    "4-D table",              @() colblend (x, ones (4, 2, 2, 2), xi),  "tableShape"
    "matrix queries",         @() colblend (x, y, [1 2; 3 4]),          "queryShape"
    "3-D queries",            @() colblend (x, y, ones (1, 1, 2)),      "queryShape"
    % The method code
    "double method",          @() colblend (x, y, xi, 1),               "methodType"
    "empty int32 method",     @() colblend (x, y, xi, int32 ([])),      "methodType"
    "int64 method",           @() colblend (x, y, xi, int64 (1)),       "methodType"
    "text method",            @() colblend (x, y, xi, "equi"),          "methodType"
    "five inputs, double method", @() colblend ([0 1], [0; 1], 0.5, 1.0, 0), "methodType"
    % More than one output, before anything about the inputs
    "two outputs",            @() call_with_outputs (2, @() colblend (x, y, xi)), "nargout"
    "three outputs",          @() call_with_outputs (3, @() colblend (x, y, xi, int32 (1))), "nargout"
    "two outputs, int32 edges", @() call_with_outputs (2, @() colblend (int32 (x), y, xi)), "nargout"
    "two outputs, bad edges", @() call_with_outputs (2, @() colblend ([0 1 0.5 2], y, xi)), "nargout"
    "two outputs, 2 inputs",  @() call_with_outputs (2, @() colblend (x, y)), "nargin"
    % Dimensions of 2^31 and more (empty arrays, so nothing is allocated)
    "huge query dimension",   @() colblend (x, y, zeros (big, 0)),      "tooLarge"
    "huge table dimension",   @() colblend (x, zeros (4, big, 0), xi),  "tooLarge"
  };
  f = 0;
  for i = 1:rows (cases)
    f += expect_error (cases{i, 1}, cases{i, 2}, ["MATLAB:colblend:" cases{i, 3}], "colblend");
  endfor

  % A class refusal names what it got and, where there is one, the
  % conversion that fixes it.
  must = "must be a real, full double array: it is ";
  types = {
    "single edges",           @() colblend (single (x), y, xi),       ["Input 1 (edge vector) " must "a single array; double(X) converts it."]
    "int32 table",            @() colblend (x, int32 (y), xi),        ["Input 2 (value table) " must "an int32 array; double(Y) converts it."]
    "uint8 queries",          @() colblend (x, y, uint8 (1)),         ["Input 3 (query vector) " must "a uint8 array; double(XI) converts it."]
    "logical queries",        @() colblend (x, y, true),              ["Input 3 (query vector) " must "a logical array; double(XI) converts it."]
    "complex, zero imaginary", @() colblend (complex (x, 0), y, xi),  ["Input 1 (edge vector) " must "a complex double array; real(X) converts it if its imaginary part is zero."]
    "complex single",         @() colblend (complex (single (x), 0), y, xi), ["Input 1 (edge vector) " must "a complex single array; double(real(X)) converts it if its imaginary part is zero."]
    "sparse table",           @() colblend (x, sparse (y), xi),       ["Input 2 (value table) " must "a sparse double array; full(Y) converts it."]
    "sparse logical queries", @() colblend (x, y, sparse (true)),     ["Input 3 (query vector) " must "a sparse logical array; double(full(XI)) converts it."]
    "cell queries",           @() colblend (x, y, {1}),               ["Input 3 (query vector) " must "a cell array; cell2mat(XI) converts a cell of numbers."]
    "struct table",           @() colblend (x, struct ("a", 1), xi),  ["Input 2 (value table) " must "a struct array."]
    "char queries",           @() colblend (x, y, "1.5"),             ["Input 3 (query vector) " must "a char array (a text); str2double(XI) reads the number in it."]
    "function handle",        @() colblend (@sin, y, xi),             ["Input 1 (edge vector) " must "of class function_handle."]
    % full() of real(), innermost first
    "sparse complex edges",   @() colblend (sparse ([1i 1]), [0; 1], 0.5), ["Input 1 (edge vector) " must "a sparse complex double array; full(real(X)) converts it if its imaginary part is zero."]
    % named as it is, though "single" begins its name
    "object of a user class", @() colblend (singleton (), y, xi),     ["Input 1 (edge vector) " must "of class singleton."]
  };
  addpath (fullfile (fileparts (mfilename ("fullpath")), "classes"));
  for i = 1:rows (types)
    f += expect_error (["message of " types{i, 1}], types{i, 2}, "MATLAB:colblend:inputType", ...
                       "colblend", types{i, 3});
  endfor

  % The messages that say what to do, exactly.
  hint = "use int32(1) for the uniform grid, or leave it out.";
  messages = {
    "nargin",     @() colblend (x, y), ...
                  "At least 3 inputs are needed: edge vector, value table and query vector."
    "nargout",    @() call_with_outputs (2, @() colblend (x, y, xi)), ...
                  "At most 1 output can be requested: the result table."
    "edgeShape",  @() colblend ([0 1; 2 3], y, xi), ...
                  "Input 1 (edge vector) must be a row or column vector of at least 2 values: it is 2-by-2."
    "tableShape", @() colblend (x, y(:, 1)', xi), ...
                  ["Input 2 (value table) must have at most 3 dimensions and one row per edge: " ...
                   "it is 1-by-4, 1 row for 4 edges. Its transpose (Y.') would fit."]
    "tableShape", @() colblend (x, ones (3, 2, 1, 2), xi), ...
                  ["Input 2 (value table) must have at most 3 dimensions and one row per edge: " ...
                   "it is 3-by-2-by-1-by-2, 4 dimensions and 3 rows for 4 edges."]
    "queryShape", @() colblend (x, y, ones (1, 2, 3)), ...
                  "Input 3 (query vector) must be a row or column vector: it is 1-by-2-by-3."
    "methodType", @() colblend (x, y, xi, 1), ...
                  ["Input 4 (method code) must be an int32 array with at least one element: " ...
                   "it is a double scalar; int32(METHOD) converts it; " hint]
    "methodType", @() colblend (x, y, xi, "equi"), ...
                  ["Input 4 (method code) must be an int32 array, not a text: method texts " ...
                   "such as 'equi' belong to vecblend; " hint]
  };
  for i = 1:rows (messages)
    f += expect_error (["message of " messages{i, 1}], messages{i, 2}, ...
                       ["MATLAB:colblend:" messages{i, 1}], "colblend", messages{i, 3});
  endfor

  % Input 4 that is no int32 code: what it is and, for a number, the
  % conversion; an empty array converts to no code.
  must = "Input 4 (method code) must be an int32 array with at least one element: it is ";
  methods = {
    "double 1",           1,                 "a double scalar; int32(METHOD) converts it"
    "double row",         [1 0],             "a double array; int32(METHOD) converts it"
    "single",             single(1),         "a single scalar; int32(METHOD) converts it"
    "int8",               int8(1),           "an int8 scalar; int32(METHOD) converts it"
    "uint16 row",         uint16([1 2]),     "a uint16 array; int32(METHOD) converts it"
    "int64",              int64(1),          "an int64 scalar; int32(METHOD) converts it"
    "logical",            true,              "a logical scalar; int32(METHOD) converts it"
    "sparse logical",     sparse(true),      "a sparse logical scalar; int32(full(METHOD)) converts it"
    "complex",            1 + 1i,            "a complex double scalar; int32(real(METHOD)) converts it if its imaginary part is zero"
    "sparse complex",     sparse(1i),        "a sparse complex double scalar; int32(full(real(METHOD))) converts it if its imaginary part is zero"
    "empty int32",        int32([]),         "an empty int32 array"
    "1-by-0 int32",       zeros(1, 0, "int32"), "an empty int32 array"
    "empty double",       [],                "an empty double array"
    "cell",               {int32(1)},        "a cell array"
    "struct",             struct("a", 1),    "a struct array"
    "function handle",    @sin,              "of class function_handle"
  };
  for i = 1:rows (methods)
    method = methods{i, 2};
    f += expect_error (["method code of class, " methods{i, 1}], @() colblend (x, y, xi, method), ...
                       "MATLAB:colblend:methodType", "colblend", [must methods{i, 3} "; " hint]);
  endfor
  f += expect_error ("method code of class, integer literal", @() colblend (x, y, xi, 9007199254740996), ...
                     "MATLAB:colblend:methodType", "colblend", ...
                     [must "a double scalar; int32(METHOD) converts it; " hint]);
  f += expect_error ("method code of class, before a fifth input", @() colblend (x, y, xi, single (1), 0), ...
                     "MATLAB:colblend:methodType", "colblend", ...
                     [must "a single scalar; int32(METHOD) converts it; " hint]);

  % A dimension list too long for the message is shortened in the middle,
  % with its count, so that the message still ends as written.
  f += expect_error ("message of a 123-dimensional edge vector", ...
                     @() colblend (zeros ([1 0 ones(1, 120) 7]), y', 1), "MATLAB:colblend:edgeShape", "colblend", ...
                     ["Input 1 (edge vector) must be a row or column vector of at least 2 values: " ...
                      "it is 1-by-0-by-1-by-...-by-1-by-1-by-7 (123 dimensions)."]);
  f += expect_unassigned ("two outputs", @() colblend (x, y, xi));

  % The edge check: identifier and message are exact, with or without a
  % method, and no output is created.
  bad = {[0 1 0.5 2], [1 1 2 3], [3 2 2 1], [1 0 NaN 2]};
  for i = 1:numel (bad)
    e = bad{i};
    for m = {{}, {int32(1)}}
      args = [{e, ones(4, 3), xi}, m{1}];
      name = sprintf ("monotonicity, edges [%s], %d inputs", num2str (e), numel (args));
      f += expect_error (name, @() colblend (args{:}), "MATLAB:colblend:monotonicity", "colblend");
      try
        colblend (args{:});
      catch err
        f += expect_equal_text (name, err.message, ...
                                "colblend: Edge vector must be monotonically non-decreasing");
      end_try_catch
    endfor
  endfor
  f += no_output_after_error ();
endfunction

function f = no_output_after_error ()
  yi = "untouched";
  try
    yi = colblend ([0 1 0.5 2], ones (4, 2), 1);
  catch
  end_try_catch
  f = expect_equal_text ("no output after the monotonicity error", yi, "untouched");
endfunction

function f = expect_equal_text (name, got, want)
  f = 0;
  if (! strcmp (got, want))
    printf ("FAIL %s: '%s', expected '%s'\n", name, got, want);
    f = 1;
  endif
endfunction

function f = after_an_error ()
  % Every refusal ends the call cleanly: the module keeps answering, and
  % the shapes of a failed call do not leak into the next one.
  [x, y, xi, want] = example ();
  f = 0;
  try
    colblend (x, ones (4, 2, 3), xi, 1);
  catch
  end_try_catch
  f += expect_equal ("example after a methodType error", colblend (x, y, xi, int32 (1)), want);
  try
    colblend ([3 2 2 1], ones (4, 2, 3), [xi xi]);
  catch
  end_try_catch
  f += expect_equal ("example after a monotonicity error", colblend (x, y, xi), want);
  % A 3-D table, then a 2-D one: the second result is 2-D.
  f += expect_equal ("4-by-2-by-3 table", size (colblend (x, ones (4, 2, 3), xi)), [3 2 3]);
  f += expect_equal ("then a 4-by-3 table", colblend (x, y, xi), want);
endfunction

function f = interface_edges ()
  [x, y, xi, want] = example ();
  f = 0;
  % No output requested: the result still arrives, in ans.
  colblend (x, y, xi, int32 (1));
  f += expect_equal ("0 outputs: ans", ans, want);
  % Inputs after the fourth are ignored, whatever they are.
  f += expect_equal ("fifth input", colblend (x, y, xi, int32 (1), "ignored"), want);
  f += expect_equal ("fifth and sixth inputs", colblend (x, y, xi, int32 (0), {}, 1i), want);
  extra = num2cell (1:40);
  f += expect_equal ("44 inputs", colblend (x, y, xi, int32 (1), extra{:}), want);
  % Empty queries give no rows; an n-by-0 table gives no columns.
  f += expect_equal ("0-by-0 queries", colblend (x, y, []), zeros (0, 3));
  f += expect_equal ("1-by-0 queries", colblend (x, y, zeros (1, 0)), zeros (0, 3));
  f += expect_equal ("0-by-5 queries", colblend (x, y, zeros (0, 5), int32 (1)), zeros (0, 3));
  f += expect_equal ("0-by-0 queries, 3-D table", colblend (x, ones (4, 2, 3), []), zeros (0, 2, 3));
  f += expect_equal ("4-by-0 table", colblend (x, zeros (4, 0), xi), zeros (3, 0));
  % Falling edges, and NaN or infinite queries.
  f += expect_equal ("falling edges", colblend (fliplr (x), flipud (y), xi), want);
  r = colblend (x, y, [NaN Inf -Inf]);
  f += expect_equal ("NaN query", isnan (r(1, :)), true (1, 3));
  f += expect_equal ("infinite queries", isinf (r(2:3, :)) | isnan (r(2:3, :)), true (2, 3));
endfunction

% An integer literal beyond 2^53 typed as an argument stays a "magic
% integer" in Octave 7 and later: class double, stored as a 64-bit integer.
% Each literal is written into the call itself, since a variable or a cell
% holds a plain double; LITERAL + 0 is the plain double it stands for.
function f = integer_literals ()
  x = [0 1 2 3];
  y = [0 0; 0 0; 3 3; 0 0];  % slope -3 beyond the last edge
  z = [0 0; 3 3; 0 0; 0 0];  % slope 3 before the first edge
  % name, call with the literal, the same with the plain double
  cases = {
    "2^53 + 4",                   @() colblend (x, y, 9007199254740996),     @() colblend (x, y, 9007199254740996 + 0)
    "2^53 + 4, negative",         @() colblend (x, z, -9007199254740996),    @() colblend (x, z, -9007199254740996 + 0)
    "2^53 + 4, bracketed",        @() colblend (x, y, [9007199254740996]),   @() colblend (x, y, 9007199254740996 + 0)
    "2^53 + 4, with an exponent", @() colblend (x, y, 9.007199254740996e15), @() colblend (x, y, 9007199254740996 + 0)
    "a time stamp in ns",         @() colblend (x, y, 1700000000000000000),  @() colblend (x, y, 1.7e18)
    "with the uniform grid",      @() colblend (x, y, 9007199254740996, int32 (1)), @() colblend (x, y, 9007199254740996 + 0, int32 (1))
  };
  f = 0;
  % Far out, blending from the other end of the segment would give
  % -27021597764222972.
  f += expect_equal ("literal 2^53 + 4, the value", colblend (x, y, 9007199254740996), ...
                     [-27021597764222976 -27021597764222976]);
  for i = 1:rows (cases)
    f += expect_equal (["literal " cases{i, 1}], cases{i, 2} (), cases{i, 3} ());
  endfor
  % The method code is int32, whatever number stands in its place.
  f += expect_error ("literal 2^53 + 4 as the method code", @() colblend (x, y, 2, 9007199254740996), ...
                     "MATLAB:colblend:methodType", "colblend");
endfunction

% colblend on one column of values, the result in the queries' shape.
function r = blend_values (x, y, q, uniform)
  r = reshape (colblend (x, y(:), q, int32 (uniform)), size (q));
endfunction

function f = help_text ()
  % help finds the text of the .m file beside the .mex, while the call runs
  % the .mex.
  f = 0;
  where = which ("colblend");
  if (isempty (regexp (where, '\.(mex|oct)$', "once")))
    printf ("FAIL which colblend: '%s', expected the .mex\n", where);
    f += 1;
  endif
  text = evalc ("help colblend");
  for part = {"colblend (X, Y, XI, METHOD)", "int32(1)", "extrapolation", ...
              "MATLAB:colblend:monotonicity", "MATLAB:colblend:tooLarge", "Example", ...
              "MATLAB:colblend:nargout", "repeated last edge", "exact only for exactly equal", ...
              "give 1 here", "Differences from interp1", "one row per query"}
    if (isempty (strfind (text, part{1})))
      printf ("FAIL help colblend: no '%s' in:\n%s\n", part{1}, text);
      f += 1;
    endif
  endfor
endfunction
