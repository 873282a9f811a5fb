% Copyright (c) 2026, The colblend and vecblend authors
% SPDX-License-Identifier: BSD-3-Clause

% vecblend inside Octave: worked example and method texts, result shapes,
% agreement with interp1 and with colblend, every refusal, and the calls at
% the edges of the interface. Returns the number of failures (0 when
% everything passes).
function failures = vecblend_e2e ()
  failures = 0;
  failures += worked_example ();
  failures += method_texts ();
  failures += shapes ();
  failures += against_interp1 ();
  failures += interp1_differences ("vecblend", @blend_values);
  failures += refusals ();
  failures += other_interpolations ();
  failures += method_classes ();
  failures += after_an_error ();
  failures += interface_edges ();
  failures += integer_literals ();
  failures += help_text ();
  printf ("vecblend in Octave: %d failure(s)\n", failures);
endfunction

function [x, y] = example ()
  x = [0 1 3 7];
  y = [10 20 45 30];
endfunction

function f = worked_example ()
  % The grid of x(1) and x(2) - x(1) puts 2 into the segment from 3 to 7;
  % the search into the one from 1 to 3.
  [x, y] = example ();
  f = 0;
  f += expect_equal ("example, equi", vecblend (x, y, 2, "equi"), 48.75);
  f += expect_equal ("example, search", vecblend (x, y, 2), 32.5);
  f += expect_equal ("example, column edges and values", vecblend (x', y', 2, "equi"), vecblend (x, y, 2, "equi"));
endfunction

function f = method_texts ()
  % Unequal edges where the methods differ: the grid puts 3 into the
  % segment from 5 to 6, the search into the one from 1 to 5.
  x = [0 1 5 6];
  y = [0 10 30 60];
  % name, method inputs, expected value (-30 grid, 20 search)
  cases = {
    % The uniform grid: "equi", blanks after it only
    "equi",                       {"equi"},               -30
    "equi and blanks to 10",      {"equi      "},         -30
    "equi and 20 blanks",         {["equi" blanks(20)]},  -30
    "equi as a column of text",   {"equi"'},              -30
    % The search
    "capitals",                   {"EQUI"},               20
    "leading blank",              {" equi"},              20
    "another word",               {"linear"},             20
    "*linear",                    {"*linear"},            20
    "a longer word than spline",  {"splines"},            20
    "spline as a fifth input",    {"x", "spline"},        20
    "equi and more",              {"equinox"},            20
    "equi, blanks, x at 11",      {"equi      x"},        20
    "equi and a NUL",             {["equi" char(0)]},     20
    "empty text",                 {""},                   20
    "three inputs",               {},                     20
    "equi as a fifth input",      {"search", "equi"},     20
    "equi then a fifth input",    {"equi", "x"},          20
  };
  f = 0;
  for i = 1:rows (cases)
    f += expect_equal (["method text, " cases{i, 1}], vecblend (x, y, 3, cases{i, 2}{:}), cases{i, 3});
  endfor
  % The method belongs to the call: three inputs after a call with "equi".
  vecblend (x, y, 3, "equi");
  f += expect_equal ("three inputs after equi", vecblend (x, y, 3), 20);
endfunction

function f = shapes ()
  % The result has the query array's size, every element interpolated.
  x = 0:4;
  y = [1 3 7 15 31];
  f = 0;
  for s = {[9 1], [1 4], [1 1], [0 0], [0 3], [3 4], [2 3 4], [1 1 5]}
    dims = s{1};
    q = reshape (linspace (-1, 5, prod (dims)), [dims 1]);
    for m = {{}, {"equi"}}
      name = sprintf ("query array [%s], %d inputs", num2str (dims), 3 + numel (m{1}));
      got = vecblend (x, y, q, m{1}{:});
      f += expect_equal (name, size (got), size (q));
      if (! isempty (q))
        f += expect_equal ([name ", values"], got(:), vecblend (x, y, q(:), m{1}{:}));
      endif
    endfor
  endfor
  % Only the value vector's first n values count, in any orientation.
  q = [-0.5 0.5 2.25 4.5];
  want = vecblend (x, y, q);
  f += expect_equal ("row or column values", vecblend (x, y', q), want);
  f += expect_equal ("values along the third dimension", vecblend (x, reshape (y, 1, 1, 5), q), want);
  f += expect_equal ("longer value vector", vecblend (x, [y 1e9 -1e9], q), want);
  f += expect_equal ("longer value column", vecblend (x, [y 1e9 -1e9]', q, "equi"), want);
endfunction

function f = against_interp1 ()
  rand ("state", 7);
  f = 0;
  cases = edge_cases ();
  for i = 1:numel (cases)
    x = cases(i).x;
    n = numel (x);
    span = max (x) - min (x);
    y = 100 * randn (n, 1);
    q = [min(x) - 0.3 * span + 1.6 * span * rand(1, 997), x(:)'];
    methods = {{}};
    if (cases(i).equal)
      methods{end + 1} = {"equi"};
    endif
    for qs = {q, q', reshape(q(1:990), 30, 33)}
      qs = qs{1};
      want = interp1 (x, y, qs, "linear", "extrap");
      for m = methods
        name = sprintf ("%s edges, n = %d, query array [%s], %d inputs", cases(i).name, n, ...
                        num2str (size (qs)), 3 + numel (m{1}));
        got = vecblend (x, y, qs, m{1}{:});
        f += expect_close (name, got, want, interp1_bound (x, y, qs));
        % The same rule as colblend's, bit for bit, on one column.
        code = int32 (! isempty (m{1}));
        f += expect_equal ([name ", as colblend"], got(:), colblend (x, y, qs(:), code));
      endfor
    endfor
  endfor
endfunction

function f = refusals ()
  [x, y] = example ();
  big = 2^31;
  % name, call, identifier
  cases = {
    % Too few inputs
    "no inputs",              @() vecblend (),                          "nargin"
    "one input",              @() vecblend (x),                         "nargin"
    "two inputs",             @() vecblend (x, y),                      "nargin"
    % Classes of the three arrays
    "single edges",           @() vecblend (single (x), y, 2),          "inputType"
    "int32 values",           @() vecblend (x, int32 (y), 2),           "inputType"
    "char queries",           @() vecblend (x, y, "ab"),                "inputType"
    "logical queries",        @() vecblend (x, y, true),                "inputType"
    "complex values",         @() vecblend (x, complex (y, 0), 2),      "inputType"
    "complex queries",        @() vecblend (x, y, 2 + 1i),              "inputType"
    "sparse edges",           @() vecblend (sparse (x), y, 2),          "inputType"
    "sparse values",          @() vecblend (x, sparse (y), 2),          "inputType"
    "cell queries",           @() vecblend (x, y, {2}),                 "inputType"
    % Shapes and sizes
    "matrix edges",           @() vecblend ([0 1; 2 3], y, 2),          "edgeShape"
    "3-D edges",              @() vecblend (reshape (x, 1, 1, 4), y, 2), "edgeShape"
    "one edge",               @() vecblend (1, 5, 2),                   "edgeShape"
    "no edges",               @() vecblend (zeros (1, 0), y, 2),        "edgeShape"
    "3 values for 4 edges",   @() vecblend (x, y(1:3), 2),              "valueCount"
    "values as a matrix",     @() vecblend (x, [10 45; 20 30], 2),      "valueShape"
    "a 4-by-3 table",         @() vecblend (x, ones (4, 3), 2),         "valueShape"
    "its transpose",          @() vecblend (x, ones (3, 4), 2, "equi"), "valueShape"
    "1-by-2-by-2 values",     @() vecblend (x, ones (1, 2, 2), 2),      "valueShape"
    "2-by-2 for 5 edges",     @() vecblend (0:4, ones (2, 2), 2),       "valueShape"
    "no values",              @() vecblend (x, [], 2),                  "valueCount"
    % The method input, exactly four inputs
    "double method",          @() vecblend (x, y, 2, 1),                "methodType"
    "int32 method",           @() vecblend (x, y, 2, int32 (1)),        "methodType"
    "cell method",            @() vecblend (x, y, 2, {"equi"}),         "methodType"
    % interp1's names of other interpolations: no linear result in their name
    "spline",                 @() vecblend (x, y, 2, "spline"),         "unsupportedMethod"
    "nearest",                @() vecblend (x, y, 2, "nearest"),        "unsupportedMethod"
    "pchip",                  @() vecblend (x, y, 2, "pchip"),          "unsupportedMethod"
    "cubic",                  @() vecblend (x, y, 2, "cubic"),          "unsupportedMethod"
    "previous",               @() vecblend (x, y, 2, "previous"),       "unsupportedMethod"
    "next",                   @() vecblend (x, y, 2, "next"),           "unsupportedMethod"
    "makima",                 @() vecblend (x, y, 2, "makima"),         "unsupportedMethod"
    "Spline, any case",       @() vecblend (x, y, 2, "Spline"),         "unsupportedMethod"
    "*nearest",               @() vecblend (x, y, 2, "*nearest"),       "unsupportedMethod"
    % More than one output, before anything about the inputs
    "two outputs",            @() call_with_outputs (2, @() vecblend (x, y, 2)), "nargout"
    "two outputs, equi",      @() call_with_outputs (2, @() vecblend (x, y, 2, "equi")), "nargout"
    "two outputs, int32 edges", @() call_with_outputs (2, @() vecblend (int32 (x), y, 2)), "nargout"
    "two outputs, bad edges", @() call_with_outputs (2, @() vecblend ([0 1 0.5 2], y, 2)), "nargout"
    "two outputs, 2 inputs",  @() call_with_outputs (2, @() vecblend (x, y)), "nargin"
    % Dimensions of 2^31 and more (an empty array, so nothing is allocated)
    "huge query dimension",   @() vecblend (x, y, zeros (big, 0)),      "tooLarge"
    "huge 3-D query",         @() vecblend (x, y, zeros (1, big, 0)),   "tooLarge"
  };
  f = 0;
  for i = 1:rows (cases)
    f += expect_error (cases{i, 1}, cases{i, 2}, ["MATLAB:vecblend:" cases{i, 3}], "vecblend");
  endfor

  % The messages that say what to do, exactly.
  messages = {
    "nargin",     @() vecblend (x, y), ...
                  "At least 3 inputs are needed: edge vector, value vector and query array."
    "nargout",    @() call_with_outputs (2, @() vecblend (x, y, 2)), ...
                  "At most 1 output can be requested: the result array."
    "edgeShape",  @() vecblend (1, 5, 2), ...
                  "Input 1 (edge vector) must be a row or column vector of at least 2 values: it is 1-by-1."
    "valueShape", @() vecblend (x, [10 20 45 30; 1 2 3 4], 2), ...
                  ["Input 2 (value vector) must have at most one dimension above 1: it is 2-by-4; " ...
                   "for a table of values use colblend."]
    "valueCount", @() vecblend (x, y(1:3), 2), ...
                  "Input 2 (value vector) must hold at least one value per edge: it holds 3 values for 4 edges."
    "methodType", @() vecblend (x, y, 2, int32 (1)), ...
                  "Input 4 (method) must be a text: it is an int32 scalar; use 'equi' for the uniform grid, or leave it out."
    "unsupportedMethod", @() vecblend (x, y, 2, "spline"), ...
                  ["Input 4 names the interpolation 'spline', which vecblend does not do: it " ...
                   "interpolates linearly and extrapolates linearly. Leave input 4 out (or give " ...
                   "'equi' for exactly equally spaced edges), or call interp1 (X, Y, XI, 'spline')."]
    "inputType",  @() vecblend (x, sparse (y), 2), ...
                  "Input 2 (value vector) must be a real, full double array: it is a sparse double array; full(Y) converts it."
  };
  for i = 1:rows (messages)
    f += expect_error (["message of " messages{i, 1}], messages{i, 2}, ...
                       ["MATLAB:vecblend:" messages{i, 1}], "vecblend", messages{i, 3});
  endfor
  f += expect_unassigned ("two outputs", @() vecblend (x, y, 2));

  % The edge check raises colblend's identifier and message, with or
  % without a method text, and creates no output.
  for e = {[1 1 2], [0 1 0.5], [3 2 2 1]}
    for m = {{}, {"equi"}}
      args = [{e{1}, ones(1, 4), [0.5 1.5]}, m{1}];
      name = sprintf ("monotonicity, edges [%s], %d inputs", num2str (e{1}), numel (args));
      f += expect_error (name, @() vecblend (args{:}), "MATLAB:colblend:monotonicity", "vecblend");
      try
        vecblend (args{:});
      catch err
        if (! strcmp (err.message, "vecblend: Edge vector must be monotonically non-decreasing"))
          printf ("FAIL %s: message '%s'\n", name, err.message);
          f += 1;
        endif
      end_try_catch
    endfor
  endfor
  yi = "untouched";
  try
    yi = vecblend ([0 1 0.5], [1 2 3], 1, "equi");
  catch
  end_try_catch
  if (! strcmp (yi, "untouched"))
    printf ("FAIL no output after the monotonicity error\n");
    f += 1;
  endif
endfunction

% interp1's names of other interpolations in every spelling that would
% otherwise pass for the search: blanks and stars before the name, MATLAB's
% 'v5cubic', and interp1's five-input form. The message gives the text as
% typed and interp1's spelling of the name.
function f = other_interpolations ()
  [x, y] = example ();
  % name, inputs from the fourth on, the text as given, interp1's spelling
  cases = {
    "leading blank",            {" spline"},              " spline",         "spline"
    "star and a blank",         {"* spline"},             "* spline",        "*spline"
    "two stars",                {"**spline"},             "**spline",        "*spline"
    "blanks around a star",     {"  *pchip  "},           "  *pchip",        "*pchip"
    "v5cubic",                  {"v5cubic"},              "v5cubic",         "v5cubic"
    "V5CUBIC",                  {"V5CUBIC"},              "V5CUBIC",         "V5CUBIC"
    "longer than ten",          {"   *  *  spline"},      "   *  *  spline", "*spline"
    "40 blanks, then nearest",  {[blanks(40) "nearest"]}, [blanks(40) "nearest"], "nearest"
    "five inputs, extrap",      {"spline", "extrap"},     "spline",          "spline"
    "five inputs, nearest",     {"nearest", "extrap"},    "nearest",         "nearest"
    "five inputs, pchip and 0", {"pchip", 0},             "pchip",           "pchip"
  };
  f = 0;
  for i = 1:rows (cases)
    args = cases{i, 2};
    want = ["Input 4 names the interpolation '" cases{i, 3} "', which vecblend does not do: it " ...
            "interpolates linearly and extrapolates linearly. Leave input 4 out (or give " ...
            "'equi' for exactly equally spaced edges), or call interp1 (X, Y, XI, '" cases{i, 4} "')."];
    f += expect_error (["other interpolation, " cases{i, 1}], @() vecblend (x, y, 2, args{:}), ...
                       "MATLAB:vecblend:unsupportedMethod", "vecblend", want);
  endfor
  % Any other five-input call is the search, as interp1's linear form.
  f += expect_equal ("five inputs, linear and extrap", vecblend (x, y, 2, "linear", "extrap"), 32.5);
  f += expect_equal ("five inputs, equi and extrap", vecblend (x, y, 2, "equi", "extrap"), 32.5);
  f += expect_equal ("five inputs, *linear and 0", vecblend (x, y, 2, "*linear", 0), 32.5);
  f += expect_equal ("65 characters, then next", vecblend (x, y, 2, [blanks(61) "next"]), 32.5);
  f += expect_equal ("v5 cubic", vecblend (x, y, 2, "v5 cubic"), 32.5);
endfunction

% Input 4 of four that is no text: the refusal says what it is.
function f = method_classes ()
  [x, y] = example ();
  % name, input 4, what the message says it is
  cases = {
    "double 1",        1,                  "a double scalar"
    "double row",      [1 2],              "a double array"
    "empty",           [],                 "an empty double array"
    "int32",           int32(1),           "an int32 scalar"
    "uint8 row",       uint8([1 2]),       "a uint8 array"
    "single",          single(1),          "a single scalar"
    "logical",         true,               "a logical scalar"
    "complex",         1i,                 "a complex double scalar"
    "sparse",          sparse(1),          "a sparse double scalar"
    "cell",            {"equi"},           "a cell array; char(METHOD) converts a cell of texts"
    "struct",          struct("a", 1),     "a struct array"
    "function handle", @sin,               "of class function_handle"
  };
  f = 0;
  for i = 1:rows (cases)
    method = cases{i, 2};
    f += expect_error (["method of class, " cases{i, 1}], @() vecblend (x, y, 2, method), ...
                       "MATLAB:vecblend:methodType", "vecblend", ...
                       ["Input 4 (method) must be a text: it is " cases{i, 3} ...
                        "; use 'equi' for the uniform grid, or leave it out."]);
  endfor
  f += expect_error ("method of class, integer literal", @() vecblend (x, y, 2, 9007199254740996), ...
                     "MATLAB:vecblend:methodType", "vecblend", ...
                     "Input 4 (method) must be a text: it is a double scalar; use 'equi' for the uniform grid, or leave it out.");
endfunction

function f = after_an_error ()
  [x, y] = example ();
  f = 0;
  grid = vecblend (x, y, 2, "equi");
  try
    vecblend (x, y, ones (2, 3, 4), 7);
  catch
  end_try_catch
  f += expect_equal ("example after a methodType error", vecblend (x, y, 2, "equi"), grid);
  try
    vecblend ([0 1 0.5 2], y, ones (2, 3, 4), "equi");
  catch
  end_try_catch
  f += expect_equal ("example after a monotonicity error", vecblend (x, y, 2), 32.5);
  f += expect_equal ("1-by-4 after a 2-by-3-by-4 call", size (vecblend (x, y, 1:4)), [1 4]);
endfunction

function f = interface_edges ()
  [x, y] = example ();
  f = 0;
  % No output requested: the result still arrives, in ans.
  vecblend (x, y, 2, "equi");
  shown = ans;
  f += expect_equal ("0 outputs: ans", shown, vecblend (x, y, 2, "equi"));
  extra = num2cell (1:40);
  f += expect_equal ("44 inputs", vecblend (x, y, 2, "equi", extra{:}), 32.5);
  f += expect_equal ("falling edges", vecblend (fliplr (x), fliplr (y), 2), 32.5);
  f += expect_equal ("NaN query", isnan (vecblend (x, y, [NaN 1], "equi")), [true false]);
endfunction

% An integer literal beyond 2^53 typed as an argument stays a "magic
% integer" in Octave 7 and later: class double, stored as a 64-bit integer.
% Each literal is written into the call itself, since a variable or a cell
% holds a plain double; LITERAL + 0 is the plain double it stands for.
function f = integer_literals ()
  x = [0 1 2 3];
  rising = [0 0 3 0];   % slope -3 beyond the last edge
  falling = [0 3 0 0];  % slope 3 before the first edge
  % name, call with the literal, the same with the plain double
  cases = {
    "2^53 + 4",                   @() vecblend (x, rising, 9007199254740996),     @() vecblend (x, rising, 9007199254740996 + 0)
    "2^53 + 4, negative",         @() vecblend (x, falling, -9007199254740996),   @() vecblend (x, falling, -9007199254740996 + 0)
    "2^53 + 4, bracketed",        @() vecblend (x, rising, [9007199254740996]),   @() vecblend (x, rising, 9007199254740996 + 0)
    "2^53 + 4, with an exponent", @() vecblend (x, rising, 9.007199254740996e15), @() vecblend (x, rising, 9007199254740996 + 0)
    "2^53 + 1, rounded to 2^53",  @() vecblend (x, rising, 9007199254740993),     @() vecblend (x, rising, 2^53)
    "a time stamp in ns",         @() vecblend (x, rising, 1700000000000000000),  @() vecblend (x, rising, 1.7e18)
    "largest uint64",             @() vecblend (x, rising, 18446744073709551615), @() vecblend (x, rising, 2^64)
    "smallest int64",             @() vecblend (x, falling, -9223372036854775808), @() vecblend (x, falling, -2^63)
    "with the uniform grid",      @() vecblend (x, rising, 9007199254740996, "equi"), @() vecblend (x, rising, 9007199254740996 + 0, "equi")
  };
  f = 0;
  f += expect_equal ("literal 2^53 + 4, the value", vecblend (x, rising, 9007199254740996), -27021597764222976);
  for i = 1:rows (cases)
    f += expect_equal (["literal " cases{i, 1}], cases{i, 2} (), cases{i, 3} ());
  endfor
  % Every call reads its own scalar afresh: 40 calls, two literals in turn.
  for k = 1:40
    if (mod (k, 2) == 1)
      got = vecblend (x, rising, 9007199254740996);
      want = vecblend (x, rising, 9007199254740996 + 0);
    else
      got = vecblend (x, rising, 9007199254741000);
      want = vecblend (x, rising, 9007199254741000 + 0);
    endif
    f += expect_equal (sprintf ("literal call %d of 40, two literals in turn", k), got, want);
  endfor
  % The method is a text, whatever number stands in its place.
  f += expect_error ("literal 2^53 + 4 as the method", @() vecblend (x, rising, 2, 9007199254740996), ...
                     "MATLAB:vecblend:methodType", "vecblend");
endfunction

function r = blend_values (x, y, q, uniform)
  if (uniform)
    r = vecblend (x, y, q, "equi");
  else
    r = vecblend (x, y, q);
  endif
endfunction

function f = help_text ()
  f = 0;
  where = which ("vecblend");
  if (isempty (regexp (where, '\.(mex|oct)$', "once")))
    printf ("FAIL which vecblend: '%s', expected the .mex\n", where);
    f += 1;
  endif
  text = evalc ("help vecblend");
  for part = {"vecblend (X, Y, XI, 'equi')", "extrapolation", "MATLAB:vecblend:valueCount", ...
              "MATLAB:colblend:monotonicity", "Example", "MATLAB:vecblend:valueShape", ...
              "MATLAB:vecblend:nargout", "repeated last edge", "exact only for exactly equal", ...
              "any other text", "give 1 here", ...
              "Differences from interp1", "the shape of XI"}
    if (isempty (strfind (text, part{1})))
      printf ("FAIL help vecblend: no '%s' in:\n%s\n", part{1}, text);
      f += 1;
    endif
  endfor
endfunction
