#pragma once
// File names made from account ids. An id can hold anything, so only ASCII
// letters, digits and '-' pass unchanged; every other byte, '_' included,
// becomes '_' and two upper-case hex digits. The name thus never reaches
// outside the data folder, two ids never share a name, and no progress
// file's name can end in the "_notify" that marks the news file of another
// id ('_' is always followed by two hex digits, and 'n' is not one).
#include <string>
#include <string_view>

std::string SaveFileNameOf(std::string_view accountId);
