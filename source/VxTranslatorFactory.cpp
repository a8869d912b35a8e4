/*
 * Ties each TDocumentType to its translator class through one constant table whose row index
 * equals the enumeration value. Each row holds the class's static GetDocumentTypeName and a
 * factory that makes a new shared instance. CreateTranslator and DocumentTypeName both fetch the
 * row through ClassOf, which rejects values outside the table.
 */
#include "VxTranslatorFactory.h"

#include "VxException.h"
#include "VxHtmlTranslator.h"
#include "VxXhtmlTranslator.h"

namespace vexolin {

namespace {

struct TTranslatorClass {
  TDocumentType Type;
  std::string (*Name)();
  std::shared_ptr<IVxTranslator> (*Create)();
};

template <class T>
std::shared_ptr<IVxTranslator> Make() {
  return std::make_shared<T>();
}

template <class T>
constexpr TTranslatorClass Entry(TDocumentType type) {
  return {type, &T::GetDocumentTypeName, &Make<T>};
}

// In the order of TDocumentType.
constexpr TTranslatorClass kTranslatorClasses[kDocumentTypeCount] = {
    Entry<THTML401TransitionalTranslator>(dtHTML_401_Transitional),
    Entry<THTML401StrictTranslator>(dtHTML_401_Strict),
    Entry<TXHTML10TransitionalTranslator>(dtXHTML_10_Transitional),
    Entry<TXHTML10StrictTranslator>(dtXHTML_10_Strict),
    Entry<TXHTMLBasic10Translator>(dtXHTML_Basic_10),
    Entry<TXHTMLMobileProfile10Translator>(dtXHTML_MP_10),
    Entry<TXHTML11Translator>(dtXHTML_11),
    Entry<TXHTML20Translator>(dtXHTML_20),
};

constexpr bool InEnumerationOrder() {
  for (int i = 0; i < kDocumentTypeCount; ++i)
    if (kTranslatorClasses[i].Type != static_cast<TDocumentType>(i)) return false;
  return true;
}
// Fails the build if a row sits out of place, because ClassOf reads row i for enumeration value i.
static_assert(InEnumerationOrder(), "the table is indexed by TDocumentType");

const TTranslatorClass& ClassOf(TDocumentType type) {
  // Any value cast into the enum beyond the last type, e.g. 9, fails the check and raises "Invalid
  // document type (9)" instead of reading past the table.
  const auto index = static_cast<unsigned>(type);
  if (index >= static_cast<unsigned>(kDocumentTypeCount))
    throw Exception("Invalid document type (" + std::to_string(index) + ")");
  return kTranslatorClasses[index];
}

}  // namespace

std::shared_ptr<IVxTranslator> CreateTranslator(TDocumentType type) { return ClassOf(type).Create(); }

std::string DocumentTypeName(TDocumentType type) { return ClassOf(type).Name(); }

}  // namespace vexolin
