# Writes OUT_FILE, a translation of IN_FILE (a .ts) in which every text reads "[[" + source + "]]".
# Loaded in place of a real translation it shows at a glance which texts never pass through the
# translator: they are the ones without the brackets.
# Usage: cmake -DIN_FILE=corvane_en.ts -DOUT_FILE=corvane_xx.ts -P PseudoTranslation.cmake
file(READ "${IN_FILE}" ts)
# A source text holds no '<' (the .ts escapes it as &lt;), so [^<]* takes exactly one text; the
# disambiguating comment, when there is one, stands between the source and the translation.
string(REGEX REPLACE
  "<source>([^<]*)</source>([^<]*(<comment>[^<]*</comment>[^<]*)?)<translation[^>]*>[^<]*</translation>"
  "<source>\\1</source>\\2<translation>[[\\1]]</translation>"
  ts "${ts}")
string(REGEX REPLACE " language=\"[^\"]*\"" " language=\"xx\"" ts "${ts}")
file(WRITE "${OUT_FILE}" "${ts}")
