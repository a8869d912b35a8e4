#include "VxOutputWriter.h"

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

}  // namespace

TVxOutputWriter::~TVxOutputWriter() {
  FLines.Clear();
  FDocument.reset();
}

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

std::string TVxOutputWriter::RenderContent(ISimpleDomNode* paragraph, bool& blank) {
  std::string markup;
  const std::int32_t count = paragraph->GetChildCount();
  for (std::int32_t i = 0; i < count; ++i) {
    TSimpleDomNode* child = paragraph->GetChild(i);
    if (child->GetText().empty()) continue;  // empty runs are not encoded and fire no event
    auto* run = dynamic_cast<ISimpleDomTextNode*>(child);
    if (!run) continue;
    markup += FConverter->EncodeTextNode(run);
  }
  blank = IsBlankMarkup(markup);
  return markup;
}

std::string TVxOutputWriter::ParagraphStart(ISimpleDomNode* paragraph) {
  const TParagraphProperties props = PropertiesOf(paragraph);
  if (!props.IsListItem) return GetTranslator()->GetParagraphStart(props);

  // A list opens at the first item of a run of items of one kind; a change of
  // kind closes the open list first, so that every list ends with its own tag.
  std::string start;
  const TListKind kind = IsBulletKind(props) ? TListKind::Unordered : TListKind::Ordered;
  if (FOpenList != kind) {
    start += CloseList();
    start += "    ";
    start += kind == TListKind::Unordered ? FConverter->GetUnorderedListStart() : FConverter->GetOrderedListStart();
    start += kCrLf;
    FOpenList = kind;
  }
  start += "      ";
  start += FConverter->GetListItemStart();
  start += kCrLf;
  start += GetTranslator()->GetContentIndent();
  return start;
}

std::string TVxOutputWriter::ParagraphEnd(bool listItem) const {
  // Without the final CR LF, which GetResult puts back after every entry.
  if (listItem) return "\r\n      </li>";
  if (FConverter->GetConvertUsingPrettyIndents()) return "\r\n    </p>";
  return "</p>";
}

std::string TVxOutputWriter::CloseList() {
  std::string end;
  if (FOpenList == TListKind::Unordered) end = "    </ul>\r\n";
  if (FOpenList == TListKind::Ordered) end = "    </ol>\r\n";
  FOpenList = TListKind::None;
  return end;
}

void TVxOutputWriter::WriteHTML() {
  FLines.Clear();
  FOpenList = TListKind::None;
  if (!FDocument) return;
  if (!FConverter) throw Exception("TVxOutputWriter has no converter");

  // Trailing blank paragraphs (the RTF's final paragraph mark leaves one)
  // never reach the output. The last non-blank paragraph is rendered here and
  // again below; its runs are marked Encoded by then, so the markup is the
  // same.
  while (FDocument->GetChildCount() > 0) {
    TSimpleDomNode* last = FDocument->GetLastChild();
    bool blank = false;
    RenderContent(last, blank);
    if (!blank) break;
    FDocument->RemoveChild(last);
  }

  // Lists are closed lazily: by the next paragraph that is not an item of
  // the same kind, or after the last entry. Neighbours are never looked up,
  // so the walk is one pass over the paragraphs.
  auto closeTail = [this] {
    std::string end = CloseList();
    if (end.empty() || FLines.Empty()) return;
    end.resize(end.size() - 2);
    FLines.Put(FLines.Count() - 1, FLines.Get(FLines.Count() - 1) + kCrLf + end);
  };
  try {
    const std::int32_t count = FDocument->GetChildCount();
    for (std::int32_t i = 0; i < count; ++i) {
      TSimpleDomNode* paragraph = FDocument->GetChild(i);
      bool blank = false;
      std::string content = RenderContent(paragraph, blank);
      std::string entry;
      if (blank) {
        // A blank item is no list item: the list around it is closed before
        // it and opened again after it.
        entry = CloseList();
        if (FEmptyParagraphAsBreak) {
          entry += "    ";
          entry += FLineBreak;
        } else {
          entry += FEmptyParagraph.size() >= 2 ? FEmptyParagraph.substr(0, FEmptyParagraph.size() - 2) : "";
        }
      } else {
        const bool listItem = PropertiesOf(paragraph).IsListItem;
        if (!listItem) entry = CloseList();
        entry += ParagraphStart(paragraph);
        entry += content;
        entry += ParagraphEnd(listItem);
      }
      FLines.Add(std::move(entry));
    }
  } catch (...) {
    closeTail();
    throw;
  }
  closeTail();
}

void TVxOutputWriter::WritePlainText() {
  FLines.Clear();
  if (!FDocument) return;
  const std::int32_t count = FDocument->GetChildCount();
  for (std::int32_t i = 0; i < count; ++i) {
    TSimpleDomNode* paragraph = FDocument->GetChild(i);
    std::u16string text;
    const std::int32_t runs = paragraph->GetChildCount();
    for (std::int32_t r = 0; r < runs; ++r) text += paragraph->GetChild(r)->GetText();
    FLines.Add(Utf16ToAnsi(text));
  }
}

}  // namespace vexolin
