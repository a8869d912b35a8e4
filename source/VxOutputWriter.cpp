#include "VxOutputWriter.h"

#include <cstddef>
#include <cstdint>

#if defined(__linux__)
#include <sys/mman.h>
#endif

#include "VxBase.h"
#include "VxCodePages.h"
#include "VxException.h"

namespace vexolin {

namespace {

const char* const kCrLf = "\r\n";

// True when text holds nothing but spaces and control characters, which is
// what trimming at both ends would leave empty.
bool IsBlankMarkup(const std::string& text) {
  for (char c : text)
    if (static_cast<unsigned char>(c) > ' ') return false;
  return true;
}

TParagraphProperties PropertiesOf(const ISimpleDomNode* paragraph) {
  const auto* p = static_cast<const TParagraphProperties*>(paragraph->GetData());
  return p ? *p : TParagraphProperties();
}

bool IsBulletKind(const TParagraphProperties& p) { return p.ListLevelKind == 11; }

// The body of a large document is written once from start to end: on Linux,
// large pages for it save a page fault per 4 kB (where transparent huge pages
// are enabled for programs that ask). Nothing changes where they are not.
void AdviseLargeBuffer(char* data, std::size_t size) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  constexpr std::uintptr_t kLargePage = 2u << 20;
  if (size < 4 * kLargePage) return;
  const auto from = (reinterpret_cast<std::uintptr_t>(data) + kLargePage - 1) & ~(kLargePage - 1);
  const auto to = (reinterpret_cast<std::uintptr_t>(data) + size) & ~(kLargePage - 1);
  if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
#else
  (void)data;
  (void)size;
#endif
}

}  // namespace

TVxOutputWriter::~TVxOutputWriter() { FDocument.reset(); }

std::shared_ptr<IVxTranslator> TVxOutputWriter::GetTranslator() const {
  if (!FConverter) throw Exception("TVxOutputWriter has no converter");
  return FConverter->GetTranslator();
}

void TVxOutputWriter::Execute() {
  if (FConvertToPlainText)
    WritePlainText();
  else
    WriteHTML();
}

bool TVxOutputWriter::RenderContent(ISimpleDomNode* paragraph) {
  FContent.clear();
  const std::int32_t count = paragraph->GetChildCount();
  for (std::int32_t i = 0; i < count; ++i) {
    TSimpleDomNode* child = paragraph->GetChild(i);
    if (child->GetText().empty()) continue;  // empty runs are not encoded and fire no event
    auto* run = dynamic_cast<ISimpleDomTextNode*>(child);
    if (!run) continue;
    FContent += FConverter->EncodeTextNode(run);
  }
  return IsBlankMarkup(FContent);
}

void TVxOutputWriter::ParagraphStart(const TParagraphProperties& props, std::string& out) {
  if (!props.IsListItem) {
    out += GetTranslator()->GetParagraphStart(props);
    return;
  }

  // A list opens at the first item of a run of items of one kind; a change of
  // kind closes the open list first, so that every list ends with its own tag.
  const TListKind kind = IsBulletKind(props) ? TListKind::Unordered : TListKind::Ordered;
  if (FOpenList != kind) {
    CloseList(out);
    out += "    ";
    out += kind == TListKind::Unordered ? FConverter->GetUnorderedListStart() : FConverter->GetOrderedListStart();
    out += kCrLf;
    FOpenList = kind;
  }
  out += "      ";
  out += FConverter->GetListItemStart();
  out += kCrLf;
  out += GetTranslator()->GetContentIndent();
}

void TVxOutputWriter::ParagraphEnd(bool listItem, std::string& out) const {
  // Without the final CR LF, which follows every entry.
  if (listItem)
    out += "\r\n      </li>";
  else if (FConverter->GetConvertUsingPrettyIndents())
    out += "\r\n    </p>";
  else
    out += "</p>";
}

void TVxOutputWriter::CloseList(std::string& out) {
  if (FOpenList == TListKind::Unordered) out += "    </ul>\r\n";
  if (FOpenList == TListKind::Ordered) out += "    </ol>\r\n";
  FOpenList = TListKind::None;
}

void TVxOutputWriter::WriteHTML() {
  FResult.clear();
  FOpenList = TListKind::None;
  if (!FDocument) return;
  if (!FConverter) throw Exception("TVxOutputWriter has no converter");

  // Trailing blank paragraphs (the RTF's final paragraph mark leaves one)
  // never reach the output. The last non-blank paragraph is rendered here and
  // again below; its runs are marked Encoded by then, so the markup is the
  // same.
  while (FDocument->GetChildCount() > 0) {
    TSimpleDomNode* last = FDocument->GetLastChild();
    if (!RenderContent(last)) break;
    FDocument->RemoveChild(last);
  }

  // The body is one text; reserving it once means a large document is not
  // copied at every doubling. The room asked for is generous (pages that are
  // never written cost nothing), and it leaves space for the head that the
  // conversion puts in front.
  {
    std::size_t units = 0;
    std::size_t runs = 0;
    const std::int32_t paragraphs = FDocument->GetChildCount();
    for (std::int32_t i = 0; i < paragraphs; ++i) {
      const TSimpleDomNode* paragraph = FDocument->GetChild(i);
      const std::int32_t count = paragraph->GetChildCount();
      runs += static_cast<std::size_t>(count);
      for (std::int32_t r = 0; r < count; ++r) units += paragraph->GetChild(r)->GetText().size();
    }
    FResult.reserve(units * 2 + runs * 128 + static_cast<std::size_t>(paragraphs) * 128 + 4096);
    AdviseLargeBuffer(FResult.data(), FResult.capacity());
  }

  // Lists are closed lazily: by the next paragraph that is not an item of
  // the same kind, or after the last entry (an entry ends with CR LF, so the
  // end tag simply follows it). Neighbours are never looked up, so the walk
  // is one pass over the paragraphs. A paragraph joins the result only when
  // all its runs are encoded: a failure leaves whole paragraphs behind.
  try {
    const std::int32_t count = FDocument->GetChildCount();
    for (std::int32_t i = 0; i < count; ++i) {
      TSimpleDomNode* paragraph = FDocument->GetChild(i);
      if (RenderContent(paragraph)) {
        // A blank item is no list item: the list around it is closed before
        // it and opened again after it.
        CloseList(FResult);
        if (FEmptyParagraphAsBreak) {
          FResult += "    ";
          FResult += FLineBreak;
        } else if (FEmptyParagraph.size() >= 2) {
          FResult.append(FEmptyParagraph, 0, FEmptyParagraph.size() - 2);
        }
      } else {
        const TParagraphProperties props = PropertiesOf(paragraph);
        if (!props.IsListItem) CloseList(FResult);
        ParagraphStart(props, FResult);
        FResult += FContent;
        ParagraphEnd(props.IsListItem, FResult);
      }
      FResult += kCrLf;
    }
  } catch (...) {
    CloseList(FResult);
    throw;
  }
  CloseList(FResult);
}

void TVxOutputWriter::WritePlainText() {
  FResult.clear();
  if (!FDocument) return;
  const std::int32_t count = FDocument->GetChildCount();
  std::u16string text;
  for (std::int32_t i = 0; i < count; ++i) {
    TSimpleDomNode* paragraph = FDocument->GetChild(i);
    text.clear();
    const std::int32_t runs = paragraph->GetChildCount();
    for (std::int32_t r = 0; r < runs; ++r) text += paragraph->GetChild(r)->GetText();
    FResult += Utf16ToAnsi(text);
    FResult += kCrLf;
  }
}

}  // namespace vexolin
