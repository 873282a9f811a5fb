% Copyright (c) 2026, The colblend and vecblend authors
% SPDX-License-Identifier: BSD-3-Clause

% A user class whose name begins like a known class (single): a refusal must
% name it as it is.
classdef singleton
endclassdef
