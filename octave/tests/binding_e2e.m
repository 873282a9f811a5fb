% Copyright (c) 2026, The colblend and vecblend authors
% SPDX-License-Identifier: BSD-3-Clause

% The host operations of either Octave binding, through binding_probe (.oct
% over the native binding, .mex over the MEX API): console output and the
% error exit with texts that hold format directives, the text copy's field
% and status, class names, and inputs read in place. Returns the number of
% failures.
function failures = binding_e2e ()
  failures = 0;
  failures += console ();
  failures += error_exit ();
  failures += text_copy ();
  failures += class_names ();
  failures += inputs_in_place ();
  failures += result_in_place ();
  printf ("binding in Octave: %d failure(s)\n", failures);
endfunction

function f = console ()
  % A line feed, then the text with its outer blanks removed, printed
  % literally however many characters and whatever directives it holds.
  long = repmat ("0123456789", 1, 70);
  % name, text, expected output
  cases = {
    "blanks around",        "   hello  ",           "\nhello"
    "format directives",    "100%s %d %n %% done",  "\n100%s %d %n %% done"
    "blanks only",          "    ",                 "\n"
    "empty",                "",                     "\n"
    "700 characters",       long,                   ["\n" long]
    "NUL inside",           ["a" char(0) "b"],      ["\n" "a" char(0) "b"]
  };
  f = 0;
  for i = 1:rows (cases)
    got = evalc ("binding_probe (1, cases{i, 2});");
    f += expect_text (["console, " cases{i, 1}], got, cases{i, 3});
  endfor
endfunction

function f = error_exit ()
  f = 0;
  % name, identifier, message, expected identifier, expected message
  long = repmat ("m", 1, 2000);
  long_id = ["probe:" repmat("i", 1, 200)];
  cases = {
    "plain",              "probe:plain",  "a message",    "probe:plain",  "binding_probe: a message"
    "format directives",  "probe:format", "50% %s %n %d", "probe:format", "binding_probe: 50% %s %n %d"
    "long message, cut",  "probe:long",   long,           "probe:long",   ["binding_probe: " long(1:1023)]
    "long identifier, cut", long_id,      "short",        long_id(1:127), "binding_probe: short"
  };
  for i = 1:rows (cases)
    try
      binding_probe (2, cases{i, 2}, cases{i, 3});
      printf ("FAIL error exit, %s: no error\n", cases{i, 1});
      f += 1;
    catch err
      f += expect_text (["error identifier, " cases{i, 1}], err.identifier, cases{i, 4});
      f += expect_text (["error message, " cases{i, 1}], err.message, cases{i, 5});
    end_try_catch
  endfor
  % The module answers after an error.
  f += expect_equal ("call after an error", binding_probe (4, "double"), 6);
endfunction

function f = text_copy ()
  % The field (filled with 'x' before the copy) holds at most min(max_chars,
  % field length) characters of the text, then blanks; the status is 0 when
  % the text, trailing blanks aside, fits.
  % name, array, max_chars, field length, status, field
  cases = {
    % Texts that fit
    "equi in 10",               "equi",             10, 10, 0, "equi      "
    "trailing blanks past 10",  "equi          ",   10, 10, 0, "equi      "
    "exactly 10",               "equinoxes!",       10, 10, 0, "equinoxes!"
    "empty text",               "",                 10, 10, 0, "          "
    "field shorter than max",   "equi",             20, 5,  0, "equi "
    "char matrix, by columns",  ["ab"; "cd"],       10, 6,  0, "acbd  "
    "UTF-8 bytes",              "\xc3\xa9",         10, 4,  0, "\xc3\xa9  "
    % Texts that do not fit
    "11 characters",            "equinoxes!x",      10, 10, 1, "equinoxes!"
    "max below the length",     "equi",             3,  10, 1, "equ       "
    "zero-length field",        "a",                10, 0,  1, ""
    % Not texts: a blank field
    "double",                   1,                  10, 10, 1, "          "
    "int32",                    int32(101),         10, 10, 1, "          "
    "cell",                     {"equi"},           10, 10, 1, "          "
  };
  f = 0;
  for i = 1:rows (cases)
    got = binding_probe (3, cases{i, 2}, cases{i, 3}, cases{i, 4});
    f += expect_equal (["text copy status, " cases{i, 1}], got(1), cases{i, 5});
    f += expect_text (["text copy field, " cases{i, 1}], char (got(2:end)), cases{i, 6});
  endfor
endfunction

function f = class_names ()
  % The class identifiers of mxClassID, found by exact name.
  cases = {"double", 6; "single", 7; "int32", 12; "char", 4; "logical", 3; "uint64", 15;
           "Double", 0; "doubles", 0; "doubl", 0; "", 0};
  f = 0;
  for i = 1:rows (cases)
    f += expect_equal (sprintf ("class of '%s'", cases{i, 1}), binding_probe (4, cases{i, 1}), ...
                       cases{i, 2});
  endfor
endfunction

function f = inputs_in_place ()
  % The probe writes -42 through the address that MXGETPR gives for its
  % input: the caller's own array changes when that is its data, not a copy.
  % Octave's MEX interface reads in place as well; the native binding must.
  f = 0;
  % name, array
  cases = {"matrix", rand(50, 3); "row", [0.5 1.5 2.5 3.5]; "scalar", 7; "3-D", ones(2, 2, 2)};
  for i = 1:rows (cases)
    a = cases{i, 2};
    binding_probe (5, a);
    f += expect_equal (["caller's data, " cases{i, 1}], a(1), -42);
  endfor
endfunction

function f = result_in_place ()
  % The probe writes the address of the result's data into its first
  % element; the array the caller gets must hold its data there, with the
  % probe's values. The native binding hands the buffer over; Octave's MEX
  % interface may copy it into an array of its own, which the line printed
  % says.
  f = 0;
  native = ! isempty (regexp (which ("binding_probe"), '\.oct$', "once"));
  % (A 1-by-1 result becomes an Octave scalar, which holds its value itself.)
  for count = [2 1000 1e6]
    r = binding_probe (6, count);
    written = typecast (r(1), "uint64");
    held = typecast (binding_probe (7, r), "uint64");
    f += expect_equal (sprintf ("values of a result of %d", count), r(2:end), 1:count-1);
    if (native)
      f += expect_equal (sprintf ("data of a result of %d is the data written", count), held, written);
    elseif (count == 1e6)
      printf ("MEX interface: a result of 1e6 doubles is %s on return\n", ...
              merge (held == written, "handed over", "copied"));
    endif
  endfor
endfunction

function f = expect_text (name, got, want)
  f = 0;
  if (! strcmp (got, want) && ! (isempty (got) && isempty (want)))
    printf ("FAIL %s: '%s' (%s), expected '%s'\n", name, got, num2str (double (got)), want);
    f = 1;
  endif
endfunction
