% Copyright (c) 2026, The colblend and vecblend authors
% SPDX-License-Identifier: BSD-3-Clause

% BUILD_MEX  Builds colblend and vecblend for MATLAB with MATLAB's own mex.
%
%   build_mex            builds into the project's folder build/matlab
%   build_mex (OUTDIR)   builds into OUTDIR
%
%   It prints a line as it starts each file (the compiler is silent for
%   about 15 s a module) and, at the end, where the modules went. OUTDIR
%   gets the MEX files and their help files only; objects compiled on their
%   own are made in a temporary folder and removed.
%
%   Each module is compiled from the same sources as for Octave: the C MEX
%   binding (octave/host_binding.cpp), the module's gateway and kernel, and
%   the shared routines. The help text octave/help/<name>.m is copied beside
%   each MEX file, where MATLAB's help finds it (the MEX file runs, since it
%   takes precedence over a .m file of the same name in the same folder).
%
%   docs/matlab.md lists the same commands, file by file, for Linux and
%   macOS (GCC or Clang), Windows with MinGW-w64 and Windows with MSVC. The
%   files, the flags that results depend on (BLEND_RESULT_FLAGS, or
%   BLEND_MSVC_RESULT_FLAGS), the wide paths' flags and their defines come
%   from the project's source list, sources.mk. On x86-64 the AVX2 path
%   (BLEND_AVX2_SOURCES) is compiled on its own with BLEND_AVX2_FLAGS
%   (BLEND_MSVC_AVX2_FLAGS with MSVC), and the AVX-512 path likewise, never
%   with fma, and the dispatch is built with BLEND_AVX2_DEFINES and
%   BLEND_AVX512_DEFINES so that each runs wherever the processor and the
%   system support it; on other processors they are left out.
%
%   -R2018a gives 64-bit dimension lists, which the binding requires (it
%   refuses to compile otherwise); Octave 6's mex has them always and knows
%   no -R2018a, so it is not given there.
%
%   In GNU Octave the same script builds the same modules with Octave's mex
%   (mkoctfile --mex), which takes the compiler flags from the environment
%   variable CXXFLAGS (set for the call, then restored) rather than as a
%   CXXFLAGS='...' argument, and names each output file with -o. The
%   project's tests run this script in Octave.
%
%   UNTESTED IN MATLAB: MATLAB cannot be run where this project is built; the
%   MATLAB branch follows MATLAB's documented mex options.
function build_mex (outdir)
  if in_octave () && compare_versions (OCTAVE_VERSION (), '6.2.0', '<')
    error ('build_mex:octaveVersion', ...
           'build_mex builds with GNU Octave 6.2 or later (tested: 6.2, 7.3, 9.4 and 11.3); this is Octave %s', ...
           OCTAVE_VERSION ());
  end
  root = fileparts (fileparts (mfilename ('fullpath')));
  if nargin < 1
    outdir = fullfile (root, 'build', 'matlab');
  end
  if ~exist (outdir, 'dir')
    mkdir (outdir);
  end
  msvc = uses_msvc ();
  list = source_list (root);
  compiler = '';
  flags = ['-std=c++17 ' strjoin(list.BLEND_RESULT_FLAGS, ' ') ' -fvisibility=hidden'];
  if msvc
    compiler = 'MSVC_';
    flags = ['/std:c++17 ' strjoin(list.BLEND_MSVC_RESULT_FLAGS, ' ')];
  end
  % The wide paths: name, sources, flags.
  wide = {'AVX2'; 'AVX512'};
  for w = 1:numel (wide)
    wide{w, 2} = list.(['BLEND_' wide{w, 1} '_SOURCES']);
    wide{w, 3} = [' ' strjoin(list.(['BLEND_' compiler wide{w, 1} '_FLAGS']), ' ')];
  end
  % Objects compiled on their own go to a folder of their own, removed when
  % the build ends, so that OUTDIR holds the modules and their help alone.
  work = tempname ();
  mkdir (work);
  cleanup = onCleanup (@() remove_folder (work));
  started = tic;
  shared = [list.BLEND_RULES_SOURCES, list.BLEND_KERNELS_SOURCES, list.BLEND_CONSOLE_SOURCES];
  % The wide paths are x86-64 code: there each is compiled on its own
  % (never with fma) and linked in as an object, and the dispatch is told
  % that it is built in. Elsewhere they are left out.
  objects = {};
  defines = {};
  if is_x86_64 ()
    for w = 1:size (wide, 1)
      wide_flag = wide{w, 3};
      for f = wide{w, 2}
        [~, base] = fileparts (f{1});
        progress ('compiling the %s path (%s) ...', wide{w, 1}, [base '.cpp']);
        if in_octave ()
          object = fullfile (work, [base '.o']);
          octave_mex ([flags wide_flag], '-c', f{1}, '-o', object);
          objects{end+1} = object;
          continue;
        end
        mex ('-R2018a', '-c', compiler_flags (msvc, [flags wide_flag]), '-outdir', work, f{1});
        % The object's extension is the compiler's: .o for GCC and Clang,
        % .obj for MSVC (and for some MinGW-w64 set-ups).
        made = [dir(fullfile (work, [base '.o'])); dir(fullfile (work, [base '.obj']))];
        objects{end+1} = fullfile (work, made(1).name);
      end
      wide_defines = strcat ('-D', list.(['BLEND_' wide{w, 1} '_DEFINES']));
      defines = [defines, wide_defines];
    end
  end
  common = [list.BLEND_MEX_BINDING_SOURCES, shared, objects];
  built = {};
  for name = list.BLEND_MODULES
    module = name{1};
    sources = [list.([upper(module) '_KERNEL_SOURCES']), list.([upper(module) '_GATEWAY_SOURCES'])];
    progress ('compiling %s (about 15 s) ...', module);
    if in_octave ()
      octave_mex (flags, defines{:}, '-o', fullfile (outdir, [module '.mex']), common{:}, sources{:});
    else
      mex ('-R2018a', compiler_flags (msvc, flags), defines{:}, '-outdir', outdir, '-output', module, ...
           common{:}, sources{:});
    end
    copyfile (fullfile (root, 'octave', 'help', [module '.m']), outdir);
    built{end+1} = [module '.' mexext()];
  end
  progress ('%s and their help files are in %s (%.0f s); to use them: addpath (''%s'')', ...
            strjoin (built, ', '), outdir, toc (started), outdir);
end

% One line of progress, as the build goes: mex itself is silent for most
% of a minute.
function progress (format, varargin)
  fprintf ('build_mex: %s\n', sprintf (format, varargin{:}));
end

function remove_folder (folder)
  if exist (folder, 'dir')
    rmdir (folder, 's');
  end
end

% MATLAB's mex takes the compiler flags as one NAME='$NAME ...' argument.
function arg = compiler_flags (msvc, flags)
  if msvc
    arg = ['COMPFLAGS=$COMPFLAGS ' flags];
  else
    arg = ['CXXFLAGS=$CXXFLAGS ' flags];
  end
end

% Octave's mex, with flags added to the C++ flags that mkoctfile would use
% (its own CXXFLAGS, or the environment's), for this call alone.
function octave_mex (flags, varargin)
  saved = getenv ('CXXFLAGS');
  base = saved;
  if isempty (base)
    base = strtrim (mkoctfile ('-p', 'CXXFLAGS'));
  end
  setenv ('CXXFLAGS', [base ' ' flags]);
  api = {'-R2018a'};
  if compare_versions (OCTAVE_VERSION (), '7.0.0', '<')
    api = {};  % Octave 6's mex would hand -R2018a to the compiler
  end
  try
    mex (api{:}, varargin{:});
  catch err
    restore_cxxflags (saved);
    rethrow (err);
  end
  restore_cxxflags (saved);
end

function restore_cxxflags (saved)
  if isempty (saved)
    unsetenv ('CXXFLAGS');
  else
    setenv ('CXXFLAGS', saved);
  end
end

function yes = in_octave ()
  yes = exist ('OCTAVE_VERSION', 'builtin') ~= 0;
end

% The project's source list, sources.mk: one NAME := words a line, read
% into a struct of cell arrays of words; the files (names ending in
% _SOURCES) as full paths.
function list = source_list (root)
  text = fileread (fullfile (root, 'sources.mk'));
  lines = regexp (text, '^([A-Z0-9_]+) *:= *([^\r\n]*)', 'tokens', 'lineanchors');
  list = struct ();
  for k = 1:numel (lines)
    words = strsplit (strtrim (lines{k}{2}), ' ');
    words = words(~cellfun (@isempty, words));
    if numel (lines{k}{1}) > 8 && strcmp (lines{k}{1}(end-7:end), '_SOURCES')
      words = cellfun (@(w) fullfile (root, w), words, 'UniformOutput', false);
    end
    list.(lines{k}{1}) = words;
  end
end

% True on x86-64 (MATLAB's glnxa64, maci64 and win64; Octave's
% x86_64-...), false on arm64 (maca64) and any other processor.
function yes = is_x86_64 ()
  arch = computer ('arch');
  yes = any (strcmp (arch, {'glnxa64', 'maci64', 'win64'})) || ~isempty (strfind (arch, 'x86_64'));
end

% True when mex compiles with Microsoft's compiler; MinGW-w64 on Windows and
% GCC or Clang elsewhere take GCC's flags.
function yes = uses_msvc ()
  yes = false;
  if ispc
    try
      cc = mex.getCompilerConfigurations ('C++', 'Selected');
      yes = isempty (strfind (lower (cc(1).ShortName), 'mingw'));
    catch
      yes = false;  % no such query (GNU Octave, whose mex is MinGW-w64 on Windows)
    end
  end
end
