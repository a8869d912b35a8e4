/*
 * Exits 0 only when the formatter's indent level is 1 after one call.
 */
#include <VxFormatter.h>

#include <iostream>

int main() {
  vexolin::TVxFormatter formatter;
  std::cout << formatter.IndentAndFormat("installed");
  return formatter.GetIndentLevel() == 1 ? 0 : 1;
}
