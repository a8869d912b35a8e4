/*
 * Converts RTF text to markup or plain text, and wraps markup in a head and foot. Convert fires
 * the before and after events around DoConvert. DoConvert has a reader parse the text into a
 * builder's document, then has a body renderer turn that document into the result. Failures inside
 * DoConvert are caught and logged, and the body finished so far is returned.
 */
#include "VxMain.h"

#include <exception>
#include <memory>

#include "VxException.h"
#include "VxOutputWriter.h"
#include "VxPlatform.h"
#include "VxReader.h"
#include "VxWriter.h"

namespace vexolin {

namespace {

const char kQuote = '"';

}  // namespace

std::string TVxMain::Convert(const std::string& rtf) {
  std::exception_ptr ignored;
  return Convert(rtf, ignored);
}

std::string TVxMain::Convert(const std::string& rtf, std::exception_ptr& fileError) {
  // Fired before any check, so an RTF text without a header still gets both events.
  if (GetOnBeforeConvert()) GetOnBeforeConvert()(this);
  std::string result = DoConvert(rtf, &fileError);
  // Also after a failure that DoConvert caught and logged, and after an
  // aborted conversion; not after an exception that left DoConvert.
  if (GetOnAfterConvert()) GetOnAfterConvert()(this);
  return result;
}

std::string TVxMain::DoConvert(const std::string& rtf, std::exception_ptr* fileError) {
  std::string result;
  Log(logDebug, "TCustomVexolin.DoConvert " + std::to_string(static_cast<int>(GetLogLevel())));
  // Cleared for each conversion; during parsing, a refused progress report sets it again.
  SetAborted(false);
  // A text shorter than five characters, such as "{\rt", compares unequal and gives the empty
  // result.
  if (rtf.compare(0, 5, "{\\rtf") != 0) {
    Log(logError, "No RTF header found");
    return result;
  }

  // The builder owns the document; builder, parser and document go when this
  // routine returns. Creating the builder is not protected.
  std::shared_ptr<IVxWriter> writer = std::make_shared<TVxWriter>(static_cast<IVxWriterOptions*>(this));
  try {
    // A failure from here up to the reader's creation reaches only the outer handler, leaving the
    // result empty.
    const std::shared_ptr<IVxTranslator> translator = GetTranslator();
    translator->SetParagraphDefaults(GetParagraphTag() + GetClassAttribute("p"), GetElementStyle("p"));
    translator->SetFontSizeScale(GetFontSizeScale());
    std::shared_ptr<IVxReader> reader = std::make_shared<TVxReader>(this, writer);
    try {
      Log(logDebug, "Start conversion");
      reader->Parse(rtf);
      Log(logDebug, "End of conversion");
      {
        TVxOutputWriter renderer;
        renderer.SetConverter(this);
        renderer.SetDocument(writer->GetDocument());
        // Blank paragraphs become line breaks only when the option is on and the translator is
        // transitional; otherwise the empty-paragraph markup is used.
        renderer.SetEmptyParagraphAsBreak(GetConvertEmptyParagraphs() && translator->IsTransitional());
        renderer.SetEmptyParagraph(GetEmptyParagraph());
        renderer.SetLineBreak(GetLineBreak());
        renderer.SetConvertToPlainText(GetConvertToPlainText());
        try {
          renderer.Execute();
        } catch (const std::exception& e) {
          // What was rendered so far (whole paragraphs) is kept and wrapped.
          Log(logError, std::string(e.what()));
        }
        // Taken after a render failure too, so the whole paragraphs rendered before the failure
        // are returned and wrapped.
        result = renderer.TakeResult();
      }
      if (!GetConvertToPlainText() && GetAddOuterHTML()) {
        Log(logInfo, "Start wrapping");
        const std::string head = BuildHead();
        const std::string foot = BuildFoot();
        // In place: the body of a large document is not copied into a third
        // string.
        result.reserve(head.size() + result.size() + foot.size());
        // With the room reserved, the insert at 0 moves the body once, and the foot is appended
        // without reallocating.
        result.insert(0, head);
        result += foot;
        Log(logInfo, "End of wrapping");
      }
    } catch (const std::exception& e) {
      // Only an EFileError is handed out. A failure while wrapping also lands here, with the
      // unwrapped body already in result.
      if (fileError && dynamic_cast<const EFileError*>(&e)) *fileError = std::current_exception();
      Log(logError, std::string(e.what()));
    }
  } catch (const std::exception& e) {
    Log(logError, std::string(e.what()));
  }
  return result;
}

std::string TVxMain::BuildHead() {
  IVxFormatter& formatter = *GetFormatter();
  const std::shared_ptr<IVxTranslator> translator = GetTranslator();
  // Each build starts at indent level 0 with an empty formatter line break, whatever an earlier
  // build left.
  formatter.SetIndentLevel(0);
  formatter.SetLineBreak("");

  TStringList head;
  auto addLine = [&](const std::string& text) { head.Add(formatter.FormatLine(text)); };
  auto addOpenLine = [&](const std::string& text) { head.Add(formatter.IndentAndFormat(text)); };
  auto addCloseLine = [&](const std::string& text) { head.Add(formatter.OutdentAndFormat(text)); };
  auto attribute = [](const std::string& name, const std::string& value) {
    return " " + name + "=" + kQuote + value + kQuote;
  };
  auto addMeta = [&](const std::string& name, const std::string& value) {
    // An empty value writes no element, so empty author, description or keywords options leave no
    // trace in the head.
    if (value.empty()) return;
    addLine("<meta" + attribute("name", name) + attribute("content", value) + GetEmptyElementEnd());
  };
  auto addHttpEquiv = [&](const std::string& name, const std::string& value) {
    if (value.empty()) return;
    addLine("<meta" + attribute("http-equiv", name) + attribute("content", value) + GetEmptyElementEnd());
  };

  if (GetIncludeXMLDeclaration() && translator->IsXml()) addLine("<?xml version=\"1.0\"?>");
  // A translator that requires a doctype gets one even when the option is off.
  if (GetIncludeDocType() || translator->RequiresDocType()) addLine(translator->GetDocType());
  addLine(translator->GetHtmlStartTag());
  addOpenLine("<head>");
  addOpenLine("<title>");
  addOpenLine(GetDocumentTitle());
  addCloseLine("</title>");
  addHttpEquiv("content-type", GetMetaContentType());
  addMeta("author", GetMetaAuthor());
  if (GetMetaOptions().Contains(moMetaDate)) addMeta("date", NowAsISODateTime());
  addMeta("description", GetMetaDescription());
  if (GetMetaOptions().Contains(moMetaGenerator)) addMeta("generator", ClassName() + " " + GetVersion());
  addMeta("keywords", GetMetaKeywords());
  const TStringList& metaTags = GetMetaTags();
  // Meta tag lines "a=1" and "a=2" give two elements, both with content "1".
  for (int i = 0; i < metaTags.Count(); ++i) {
    // The value is the first line of that name's, whichever line names it.
    const std::string name = metaTags.GetName(i);
    addMeta(name, metaTags.GetValue(name));
  }
  const TStringList& headTags = GetHeadTags();
  for (int i = 0; i < headTags.Count(); ++i) addLine(headTags[i]);
  if (!GetStyleSheetLink().empty())
    addLine("<link" + attribute("rel", "stylesheet") + attribute("type", "text/css") +
            attribute("href", GetStyleSheetLink()) + GetEmptyElementEnd());

  const TStringList& styleSheetInclude = GetStyleSheetInclude();
  // The style element needs included lines or the default font style, and also a translator that
  // supports the element.
  if ((styleSheetInclude.Count() > 0 || GetIncludeDefaultFontStyle()) && translator->IsElementSupported("style")) {
    addLine("<style" + attribute("type", "text/css") + ">");
    addLine("<!--");
    formatter.SetIndentLevel(formatter.GetIndentLevel() + 1);
    if (GetIncludeDefaultFontStyle()) {
      // With the defaults this gives "BODY {font-family:Times,serif;", then the translator's size
      // style for 12, then "color:#000000; }"; a size of 0 or less adds no size.
      std::string rule = "BODY {";
      if (!GetDefaultFontName().empty()) rule += "font-family:" + GetDefaultFontName() + ";";
      if (GetDefaultFontSize() > 0) rule += translator->GetFontSizeStyle(GetDefaultFontSize());
      if (!GetDefaultFontColor().empty()) rule += "color:" + GetDefaultFontColor() + ";";
      rule += " }";
      addLine(rule);
    }
    for (int i = 0; i < styleSheetInclude.Count(); ++i) addLine(styleSheetInclude[i]);
    addCloseLine("-->");
    addLine("</style>");
  }

  addCloseLine("</head>");
  std::string language;
  // The lang attributes come only when language conversion is on and a default language is set.
  if (GetConvertLanguage() && !GetDefaultLanguage().empty())
    language = translator->GetLanguageAttributes(GetDefaultLanguage());
  addLine("<body" + language + ">");
  return head.GetText();
}

std::string TVxMain::BuildFoot() { return "  </body>\r\n</html>"; }

}  // namespace vexolin
