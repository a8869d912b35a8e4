/*
 * Unit tests of the TZRVexolinXHTML component on its own, with no conversion run. They cover its
 * defaults, how head and optimize settings pass through to the two option objects it owns, and its
 * list properties. They also cover font replacement, log filtering, when a picture adapter is
 * required, the document-type switch that swaps the translator, and the element markup built from
 * the class and style lists. Each test builds a fresh component, so no state carries from one test
 * to the next. The helpers in the anonymous namespace collect log calls and turn a raised
 * Exception into its message, so the expected wording can be compared in one check.
 */
#include <gtest/gtest.h>

#include "StubPictureAdapter.h"

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "VexolinXHTML.h"
#include "VxException.h"
#include "VxFormatter.h"
#include "VxHtmlTranslator.h"
#include "VxXhtmlTranslator.h"

using namespace vexolin;

namespace {

// Records what reaches OnLog.
struct LogRecord {
  // Kept as a raw pointer only so it can be compared with the component's address; the tests never
  // dereference it.
  TObject* sender;
  TLogLevel level;
  std::string text;
};

using NullAdapter = vexolin::test::TStubPictureAdapter;

// Runs the callable and returns the message of the Exception it raises. If it returns normally, a
// fixed marker comes back instead, so a test can check the outcome with one EXPECT_EQ. Exceptions
// of other types are not caught here, so they escape to GoogleTest, which reports them as a test
// failure.
std::string MessageOf(auto call) {
  try {
    call();
  } catch (const Exception& e) {
    return e.Message();
  }
  return "(nothing raised)";
}

}  // namespace

// Pins every default of a freshly built component, including the values held in the two option
// objects. A change to any constructor default therefore shows up here.
TEST(Component, Defaults) {
  TZRVexolinXHTML vx;
  EXPECT_EQ(vx.ClassName(), "TZRVexolinXHTML");
  EXPECT_FALSE(vx.GetAborted());
  EXPECT_FALSE(vx.GetConvertEmptyParagraphs());
  EXPECT_FALSE(vx.GetConvertHyperlinks());
  EXPECT_FALSE(vx.GetConvertIndent());
  EXPECT_FALSE(vx.GetConvertLanguage());
  EXPECT_FALSE(vx.GetConvertPictures());
  EXPECT_FALSE(vx.GetConvertSpaces());
  EXPECT_FALSE(vx.GetConvertToPlainText());
  EXPECT_TRUE(vx.GetConvertUsingPrettyIndents());
  EXPECT_FALSE(vx.GetDebugMode());
  EXPECT_EQ(vx.GetDefaultLanguage(), "");
  EXPECT_EQ(vx.GetDocumentType(), dtXHTML_10_Strict);
  EXPECT_EQ(vx.GetFontConversionOptions().ToByte(), 31);  // all but opFontHLColor
  EXPECT_FALSE(vx.GetFontConversionOptions().Contains(opFontHLColor));
  EXPECT_EQ(vx.GetFontSizeScale(), fsPoint);
  EXPECT_TRUE(vx.GetHyperlinkList().Empty());
  EXPECT_TRUE(vx.GetHyperlinkOptions().Empty());
  EXPECT_TRUE(vx.GetIncludeDocType());
  EXPECT_TRUE(vx.GetIncludeXMLDeclaration());
  EXPECT_EQ(vx.GetLogLevel(), logInfo);
  EXPECT_TRUE(vx.GetElementClasses().Empty());
  EXPECT_TRUE(vx.GetElementStyles().Empty());
  EXPECT_EQ(vx.GetTabString(), "&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;");
  // The entity is six characters long, so eight copies make 48. Checking the size apart from the
  // literal catches a change in the number of entities even if both sides of the first check are
  // edited together.
  EXPECT_EQ(vx.GetTabString().size(), 48u);
  EXPECT_EQ(vx.GetReplaceFonts().Lines(),
            (std::vector<std::string>{"Arial=Arial,Helvetica,sans-serif", "Courier=Courier,monospace", "Symbol=Symbol",
                                      "Times=Times,serif"}));
  EXPECT_FALSE(vx.GetStopReading());
  EXPECT_EQ(vx.GetVersion(), "4.7");
  // The event getters are checked with EXPECT_FALSE: an unset handler converts to false.
  EXPECT_FALSE(vx.GetOnLog());
  EXPECT_FALSE(vx.GetOnProgress());
  EXPECT_FALSE(vx.GetOnReplaceFont());

  // ASSERT rather than EXPECT because the next line dereferences the translator; a null pointer
  // would crash the run instead of failing the test.
  ASSERT_TRUE(vx.GetTranslator());
  EXPECT_EQ(typeid(*vx.GetTranslator()), typeid(TXHTML10StrictTranslator));
  ASSERT_TRUE(vx.GetFormatter());
  // Only the base type is checked: dynamic_cast accepts TVxFormatter or any class derived from it.
  EXPECT_NE(dynamic_cast<TVxFormatter*>(vx.GetFormatter().get()), nullptr);
  EXPECT_EQ(vx.GetPictureAdapter(), nullptr);

  // The option objects: owned, named after their class, head first.
  TVxOptionsHead* head = vx.GetOptionsHead();
  TVxOptionsOptimize* optimize = vx.GetOptionsOptimize();
  ASSERT_NE(head, nullptr);
  ASSERT_NE(optimize, nullptr);
  EXPECT_EQ(head->GetOwner(), &vx);
  EXPECT_EQ(optimize->GetOwner(), &vx);
  EXPECT_EQ(head->GetName(), "TVxOptionsHead");
  EXPECT_EQ(optimize->GetName(), "TVxOptionsOptimize");
  // ASSERT stops the test before GetComponent is asked for an index the component may not have.
  ASSERT_EQ(vx.GetComponentCount(), 2);
  EXPECT_EQ(vx.GetComponent(0), head);
  EXPECT_EQ(vx.GetComponent(1), optimize);

  // The getters from here on read values stored in the head object and then the optimize object,
  // through the component's forwarding methods.
  EXPECT_TRUE(vx.GetAddOuterHTML());
  EXPECT_EQ(vx.GetDocumentTitle(), "Untitled document");
  EXPECT_TRUE(vx.GetHeadTags().Empty());
  EXPECT_EQ(vx.GetMetaAuthor(), "");
  EXPECT_EQ(vx.GetMetaContentType(), "text/html; charset=UTF-8");
  EXPECT_EQ(vx.GetMetaDescription(), "");
  EXPECT_EQ(vx.GetMetaKeywords(), "");
  EXPECT_EQ(vx.GetMetaOptions(), TMetaOptions{moMetaGenerator});
  EXPECT_TRUE(vx.GetMetaTags().Empty());
  EXPECT_TRUE(vx.GetStyleSheetInclude().Empty());
  EXPECT_EQ(vx.GetStyleSheetLink(), "");

  EXPECT_FALSE(vx.GetIncludeDefaultFontStyle());
  EXPECT_EQ(vx.GetDefaultFontColor(), "#000000");
  EXPECT_EQ(vx.GetDefaultFontName(), "Times,serif");
  EXPECT_EQ(vx.GetDefaultFontSize(), 12);
}

// The component is itself an IVxWriterOptions. Reading through that interface must give the values
// just set on the component, and GetOptionsOptimize must return the very same object pointer.
TEST(Component, WriterOptionsInterfaceReadsTheComponent) {
  TZRVexolinXHTML vx;
  vx.SetConvertLanguage(true);
  vx.SetDefaultLanguage("de");
  vx.SetTabString("\t");
  // The braces build a TFontConversionOptions set holding only opFontName, replacing the default
  // set of several flags.
  vx.SetFontConversionOptions({opFontName});
  const IVxWriterOptions& options = vx;
  EXPECT_TRUE(options.GetConvertLanguage());
  EXPECT_EQ(options.GetDefaultLanguage(), "de");
  EXPECT_EQ(options.GetTabString(), "\t");
  EXPECT_EQ(options.GetFontConversionOptions(), TFontConversionOptions{opFontName});
  EXPECT_EQ(options.GetOptionsOptimize(), vx.GetOptionsOptimize());
}

// vx is made with new and never deleted here. Resetting the owner must free it, and with it the
// two option objects it owns in turn.
TEST(Component, OwnerFreesTheComponentWithItsOptionObjects) {
  auto owner = std::make_unique<TComponent>();
  auto* vx = new TZRVexolinXHTML(owner.get());
  // The owner counts the component among its children as soon as the constructor has run.
  EXPECT_EQ(owner->GetComponentCount(), 1);
  EXPECT_EQ(vx->GetOwner(), owner.get());
  owner.reset();  // the sanitizer build reports a leak or a double free here
}

// Covers both directions of forwarding: values set on the component must appear in the head
// object, and values set on the optimize object must show through the component's getters.
TEST(Component, ForwardersWriteTheOptionObjects) {
  TZRVexolinXHTML vx;
  vx.SetAddOuterHTML(false);
  vx.SetDocumentTitle("T");
  vx.SetMetaAuthor("A");
  vx.SetMetaDescription("D");
  vx.SetMetaKeywords("K");
  vx.SetMetaOptions({moMetaDate});
  vx.SetStyleSheetLink("s.css");
  const TVxOptionsHead& head = *vx.GetOptionsHead();
  EXPECT_FALSE(head.GetAddOuterHTML());
  EXPECT_EQ(head.GetDocumentTitle(), "T");
  EXPECT_EQ(head.GetMetaAuthor(), "A");
  EXPECT_EQ(head.GetMetaDescription(), "D");
  EXPECT_EQ(head.GetMetaKeywords(), "K");
  EXPECT_EQ(head.GetMetaOptions(), TMetaOptions{moMetaDate});
  EXPECT_EQ(head.GetStyleSheetLink(), "s.css");

  // Written on the optimize object directly, then read back through the component.
  vx.GetOptionsOptimize()->SetDefaultFontName("Arial");
  vx.GetOptionsOptimize()->SetIncludeDefaultFontStyle(true);
  EXPECT_EQ(vx.GetDefaultFontName(), "Arial");
  EXPECT_TRUE(vx.GetIncludeDefaultFontStyle());
}

TEST(Component, ListPropertiesAreOwnedAndWritesCopy) {
  TZRVexolinXHTML vx;
  struct ListProperty {
    const char* name;
    // Plain function pointers suffice because no lambda in the table captures anything.
    TStringList& (*get)(TZRVexolinXHTML&);
    void (*set)(TZRVexolinXHTML&, const TStringList&);
  };
  // The last three rows read through the component but write through the head object, so they also
  // prove that both paths reach the same list.
  const ListProperty properties[] = {
      {"HyperlinkList", [](TZRVexolinXHTML& c) -> TStringList& { return c.GetHyperlinkList(); },
       [](TZRVexolinXHTML& c, const TStringList& l) { c.SetHyperlinkList(l); }},
      {"ReplaceFonts", [](TZRVexolinXHTML& c) -> TStringList& { return c.GetReplaceFonts(); },
       [](TZRVexolinXHTML& c, const TStringList& l) { c.SetReplaceFonts(l); }},
      {"HeadTags", [](TZRVexolinXHTML& c) -> TStringList& { return c.GetHeadTags(); },
       [](TZRVexolinXHTML& c, const TStringList& l) { c.GetOptionsHead()->SetHeadTags(l); }},
      {"MetaTags", [](TZRVexolinXHTML& c) -> TStringList& { return c.GetMetaTags(); },
       [](TZRVexolinXHTML& c, const TStringList& l) { c.GetOptionsHead()->SetMetaTags(l); }},
      {"StyleSheetInclude", [](TZRVexolinXHTML& c) -> TStringList& { return c.GetStyleSheetInclude(); },
       [](TZRVexolinXHTML& c, const TStringList& l) { c.GetOptionsHead()->SetStyleSheetInclude(l); }},
  };
  for (const ListProperty& p : properties) {
    SCOPED_TRACE(p.name);
    // Reading gives the component's own list: changes in place stick.
    p.get(vx).Add("own=1");
    EXPECT_EQ(p.get(vx).GetValue("own"), "1");
    // Two reads give the same address, so the getter returns a reference to a stored list, not a
    // temporary copy.
    EXPECT_EQ(&p.get(vx), &p.get(vx));

    // Writing replaces the lines by a copy; the given list stays the caller's.
    auto given = std::make_unique<TStringList>(TStringList{"a=1", "b=2"});
    // After set, the given list is changed and then destroyed. The check below passes only if the
    // component took its own copy of the lines rather than keeping a reference to the caller's
    // list.
    p.set(vx, *given);
    given->Put(0, "a=changed");
    given->Add("c=3");
    given.reset();
    // The "own=1" line added earlier is gone too: writing replaces every line rather than
    // appending.
    EXPECT_EQ(p.get(vx).Lines(), (std::vector<std::string>{"a=1", "b=2"}));
  }
}

// Uses the default replacement lines listed in the Defaults test. A font name matches a line when
// it starts with that line's name. For example, "Times New Roman" begins with "Times" and becomes
// "Times,serif", while "Wingdings" matches no line and is left alone.
TEST(Component, ReplaceFontWithTheInitialLines) {
  TZRVexolinXHTML vx;
  struct Case {
    const char* name;
    const char* expected;
  };
  const Case cases[] = {
      {"Times New Roman", "Times,serif"},
      {"Arial Black", "Arial,Helvetica,sans-serif"},
      {"Courier New", "Courier,monospace"},
      {"Symbol", "Symbol"},
      {"Wingdings", "Wingdings"},
      {"arial", "arial"},  // the prefix comparison respects case
      {"", ""},
  };
  // One component serves every case: ReplaceFont changes only the given string, not the list, so
  // the cases cannot affect each other.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string font = c.name;
    vx.ReplaceFont(font);
    EXPECT_EQ(font, c.expected);
  }
}

// Each case gets its own component, because SetReplaceFonts replaces the default lines. The lines
// are scanned once in order, and a later line tests the name as it stands after earlier
// replacements. Trace of the first case: "Foo" matches "Foo=Bar" and becomes "Bar"; "Bar" then
// matches "Bar=Baz" and becomes "Baz". In the last-but-one case, "Foo" becomes empty and no longer
// starts with "Fo".
TEST(Component, ReplaceFontScansEveryLine) {
  struct Case {
    TStringList lines;
    const char* name;
    const char* expected;
  };
  const Case cases[] = {
      {{"Foo=Bar", "Bar=Baz"}, "Foo", "Baz"},          // a replacement is replaced again
      {{"Bar=Baz", "Foo=Bar"}, "Foo", "Bar"},          // but not by an earlier line
      {{"Foo"}, "Foo", "Foo"},                         // a line without "=" never matches
      {{"=x"}, "Foo", "Foo"},                          // nor does an empty name
      {{"FOO=first", "Foo=second"}, "Foo", "first"},   // the value is the first line of that name
      {{"Foo=", "Fo=Bar"}, "Foo", ""},                 // an empty value empties the name
      {{"foo=x"}, "Foo", "Foo"},                       // the prefix test respects case
  };
  for (const Case& c : cases) {
    // The trace names both the font and the list text, so a failing case can be told apart from
    // the others.
    SCOPED_TRACE(c.name + std::string(" / ") + c.lines.GetText());
    TZRVexolinXHTML vx;
    vx.SetReplaceFonts(c.lines);
    std::string font = c.name;
    vx.ReplaceFont(font);
    EXPECT_EQ(font, c.expected);
  }
}

TEST(Component, ReplaceFontHandlerTakesOver) {
  TZRVexolinXHTML vx;
  TObject* sender = nullptr;
  // With a handler set, the default "Times" line, which would otherwise match, is never applied.
  vx.SetOnReplaceFont([&](TObject* s, std::string&) { sender = s; });
  std::string font = "Times New Roman";
  vx.ReplaceFont(font);
  EXPECT_EQ(font, "Times New Roman");  // the list is not consulted
  EXPECT_EQ(sender, &vx);

  // Assigning a new handler replaces the previous one; the appended mark proves the name is passed
  // by reference.
  vx.SetOnReplaceFont([](TObject*, std::string& name) { name += "!"; });
  vx.ReplaceFont(font);
  EXPECT_EQ(font, "Times New Roman!");
}

// With no handler set, Log must just return; a throw here would fail the test.
TEST(Component, LogFilter) {
  TZRVexolinXHTML vx;
  vx.Log(logFatal, "no handler: dropped silently");

  std::vector<LogRecord> log;
  vx.SetOnLog([&](TObject* s, TLogLevel level, const std::string& text) { log.push_back({s, level, text}); });
  // The default level is logInfo, so this debug message is filtered out and only two records
  // arrive.
  vx.Log(logDebug, "debug");
  vx.Log(logInfo, "info");
  vx.Log(logWarning, u"warning \u00E9");  // UTF-16 is passed on as 8-bit text
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].sender, &vx);
  EXPECT_EQ(log[0].level, logInfo);
  EXPECT_EQ(log[0].text, "info");
  EXPECT_EQ(log[1].level, logWarning);
  EXPECT_EQ(log[1].text, "warning \xE9");

  log.clear();
  // At logFatal, the four lower levels are all dropped and exactly one record remains.
  vx.SetLogLevel(logFatal);
  for (TLogLevel level : {logDebug, logInfo, logWarning, logError, logFatal}) vx.Log(level, "x");
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].level, logFatal);

  log.clear();
  // At logDebug every level passes, and the UTF-16 overload applies the same filter as the 8-bit
  // one.
  vx.SetLogLevel(logDebug);
  for (TLogLevel level : {logDebug, logInfo, logWarning, logError, logFatal}) vx.Log(level, u"x");
  EXPECT_EQ(log.size(), 5u);
}

// Switching debug mode on raises and leaves the flag false; switching it off is accepted without
// complaint.
TEST(Component, DebugModeCannotBeSwitchedOn) {
  TZRVexolinXHTML vx;
  EXPECT_EQ(MessageOf([&] { vx.SetDebugMode(true); }), "Please compile with symbol VX_DEBUG first");
  EXPECT_FALSE(vx.GetDebugMode());
  EXPECT_NO_THROW(vx.SetDebugMode(false));
  EXPECT_FALSE(vx.GetDebugMode());
}

TEST(Component, PictureAdapterIsRequiredOnlyForPictures) {
  TZRVexolinXHTML vx;
  // With ConvertPictures off, a missing adapter is read back as null without raising.
  EXPECT_EQ(vx.GetPictureAdapter(), nullptr);
  vx.SetConvertPictures(true);
  EXPECT_EQ(MessageOf([&] { vx.GetPictureAdapter(); }), "Property TVxBase.PictureAdapter is not assigned");

  auto adapter = std::make_shared<NullAdapter>();
  // Once an adapter is assigned, the getter returns it whether or not ConvertPictures is set.
  vx.SetPictureAdapter(adapter);
  EXPECT_EQ(vx.GetPictureAdapter(), adapter);
  vx.SetConvertPictures(false);
  EXPECT_EQ(vx.GetPictureAdapter(), adapter);

  // Assigning another adapter releases the previous one.
  std::weak_ptr<NullAdapter> first = adapter;
  adapter.reset();
  vx.SetPictureAdapter(std::make_shared<NullAdapter>());
  EXPECT_TRUE(first.expired());
}

TEST(Component, VersionIsFixed) {
  TZRVexolinXHTML vx;
  // The setter accepts the value but the getter keeps reporting the fixed version.
  vx.SetVersion("9.9");
  EXPECT_EQ(vx.GetVersion(), "4.7");
}

TEST(Component, AbortSetsTheStopFlagButNeverClearsIt) {
  TZRVexolinXHTML vx;
  vx.SetAborted(false);
  EXPECT_FALSE(vx.GetStopReading());
  vx.SetAborted(true);
  EXPECT_TRUE(vx.GetAborted());
  EXPECT_TRUE(vx.GetStopReading());
  // Clearing Aborted leaves StopReading set, which is the behavior the test name states.
  vx.SetAborted(false);
  EXPECT_FALSE(vx.GetAborted());
  EXPECT_TRUE(vx.GetStopReading());
}

TEST(Component, SetDocumentTypeKeepsOrReplacesTheTranslator) {
  TZRVexolinXHTML vx;
  // Setting the type the component already has keeps the same translator object, compared by
  // address.
  const IVxTranslator* initial = vx.GetTranslator().get();
  vx.SetDocumentType(dtXHTML_10_Strict);
  EXPECT_EQ(vx.GetTranslator().get(), initial);

  // The weak pointer shows whether the old translator was destroyed when the type changed.
  std::weak_ptr<IVxTranslator> old = vx.GetTranslator();
  vx.SetDocumentType(dtHTML_401_Strict);
  EXPECT_EQ(vx.GetDocumentType(), dtHTML_401_Strict);
  EXPECT_EQ(typeid(*vx.GetTranslator()), typeid(THTML401StrictTranslator));
  EXPECT_TRUE(old.expired());  // the component held the only reference

  vx.SetDocumentType(dtXHTML_10_Strict);
  EXPECT_EQ(typeid(*vx.GetTranslator()), typeid(TXHTML10StrictTranslator));

  const struct {
    TDocumentType type;
    const std::type_info& cls;
  } table[] = {{dtHTML_401_Transitional, typeid(THTML401TransitionalTranslator)},
               {dtHTML_401_Strict, typeid(THTML401StrictTranslator)},
               {dtXHTML_10_Transitional, typeid(TXHTML10TransitionalTranslator)},
               {dtXHTML_10_Strict, typeid(TXHTML10StrictTranslator)},
               {dtXHTML_Basic_10, typeid(TXHTMLBasic10Translator)},
               {dtXHTML_MP_10, typeid(TXHTMLMobileProfile10Translator)},
               {dtXHTML_11, typeid(TXHTML11Translator)},
               {dtXHTML_20, typeid(TXHTML20Translator)}};
  // Each of the eight document types must produce its own translator class.
  for (const auto& row : table) {
    vx.SetDocumentType(row.type);
    EXPECT_EQ(typeid(*vx.GetTranslator()), row.cls);
  }

  // A value outside the enumeration changes nothing.
  const IVxTranslator* current = vx.GetTranslator().get();
  // The cast forces a value that the setter rejects. Afterwards both the type and the translator
  // object are unchanged, so the check happens before anything is replaced.
  EXPECT_THROW(vx.SetDocumentType(static_cast<TDocumentType>(8)), Exception);
  EXPECT_EQ(vx.GetDocumentType(), dtXHTML_20);
  EXPECT_EQ(vx.GetTranslator().get(), current);
}

TEST(Component, ElementMarkup) {
  TZRVexolinXHTML vx;
  EXPECT_EQ(vx.GetParagraphTag(), "<p");
  EXPECT_EQ(vx.GetOrderedListStart(), "<ol>");
  EXPECT_EQ(vx.GetUnorderedListStart(), "<ul>");
  EXPECT_EQ(vx.GetListItemStart(), "<li>");
  // Even an empty paragraph uses the pretty indent and CRLF line ends.
  EXPECT_EQ(vx.GetEmptyParagraph(), "    <p>\r\n    </p>\r\n");
  EXPECT_EQ(vx.GetClassAttribute("p"), "");
  EXPECT_EQ(vx.GetElementStyle("p"), "");
  EXPECT_EQ(vx.GetLineBreak(), "<br />");
  EXPECT_EQ(vx.GetEmptyElementEnd(), " />");
  // An HTML type drops the self-closing slash from empty elements.
  vx.SetDocumentType(dtHTML_401_Transitional);
  EXPECT_EQ(vx.GetLineBreak(), "<br>");
  EXPECT_EQ(vx.GetEmptyElementEnd(), ">");

  vx.GetElementClasses().Add("P=intro");  // the lookup ignores case
  vx.GetElementClasses().Add("ol=steps");
  vx.GetElementClasses().Add("li=");      // an empty value gives no attribute
  vx.GetElementStyles().Add("ol=margin:0");
  vx.GetElementStyles().Add("br=clear:both");
  vx.GetElementStyles().Add("p=color:red");
  // The attribute text begins with a space, so it can follow the tag name directly.
  EXPECT_EQ(vx.GetClassAttribute("p"), " class=\"intro\"");
  EXPECT_EQ(vx.GetClassAttribute("li"), "");
  EXPECT_EQ(vx.GetElementStyleAttribute("OL"), " style=\"margin:0\"");
  EXPECT_EQ(vx.GetElementStyle("p"), "color:red");
  // When an element has both, the class comes before the style.
  EXPECT_EQ(vx.GetOrderedListStart(), "<ol class=\"steps\" style=\"margin:0\">");
  // The li element stays bare: its class value is empty and it has no style entry.
  EXPECT_EQ(vx.GetListItemStart(), "<li>");
  EXPECT_EQ(vx.GetEmptyParagraph(), "    <p class=\"intro\" style=\"color:red\">\r\n    </p>\r\n");
  // The document type is still HTML from earlier in the test, so the style goes inside a tag that
  // ends with ">".
  EXPECT_EQ(vx.GetLineBreak(), "<br style=\"clear:both\">");
}
