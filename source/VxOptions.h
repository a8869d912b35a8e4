// The two option sub-components of the conversion component: the document
// head and the default font.
#pragma once

#include <cstdint>
#include <string>

#include "VxComponent.h"
#include "VxStrings.h"
#include "VxTypes.h"

namespace vexolin {

// Common base: names itself after its class, so the two sub-components of a
// conversion component are named "TVxOptionsHead" and "TVxOptionsOptimize".
class TVxOptions : public TComponent {
public:
  explicit TVxOptions(TComponent* owner, const std::string& className);
};

// Options of the document head.
class TVxOptionsHead : public TVxOptions {
public:
  explicit TVxOptionsHead(TComponent* owner);
  std::string ClassName() const override { return "TVxOptionsHead"; }

  // Wrap the body in a complete document. Default: true.
  bool GetAddOuterHTML() const { return FAddOuterHTML; }
  void SetAddOuterHTML(bool value) { FAddOuterHTML = value; }
  // Text of the title element. Default: "Untitled document".
  const std::string& GetDocumentTitle() const { return FDocumentTitle; }
  void SetDocumentTitle(const std::string& value) { FDocumentTitle = value; }
  // Lines added to the head as they stand. Default: empty.
  TStringList& GetHeadTags() { return FHeadTags; }
  const TStringList& GetHeadTags() const { return FHeadTags; }
  void SetHeadTags(const TStringList& value) { FHeadTags.Assign(value); }
  // Content of the author meta element. Default: empty.
  const std::string& GetMetaAuthor() const { return FMetaAuthor; }
  void SetMetaAuthor(const std::string& value) { FMetaAuthor = value; }
  // Content of the content-type meta element. Default: "text/html; charset=UTF-8".
  const std::string& GetMetaContentType() const { return FMetaContentType; }
  void SetMetaContentType(const std::string& value) { FMetaContentType = value; }
  // Content of the description meta element. Default: empty.
  const std::string& GetMetaDescription() const { return FMetaDescription; }
  void SetMetaDescription(const std::string& value) { FMetaDescription = value; }
  // Content of the keywords meta element. Default: empty.
  const std::string& GetMetaKeywords() const { return FMetaKeywords; }
  void SetMetaKeywords(const std::string& value) { FMetaKeywords = value; }
  // Optional meta elements. Default: [moMetaGenerator].
  TMetaOptions GetMetaOptions() const { return FMetaOptions; }
  void SetMetaOptions(TMetaOptions value) { FMetaOptions = value; }
  // Further meta elements as name=content lines. Default: empty.
  TStringList& GetMetaTags() { return FMetaTags; }
  const TStringList& GetMetaTags() const { return FMetaTags; }
  void SetMetaTags(const TStringList& value) { FMetaTags.Assign(value); }
  // Lines written inside the style element. Default: empty.
  TStringList& GetStyleSheetInclude() { return FStyleSheetInclude; }
  const TStringList& GetStyleSheetInclude() const { return FStyleSheetInclude; }
  void SetStyleSheetInclude(const TStringList& value) { FStyleSheetInclude.Assign(value); }
  // Address of a linked style sheet. Default: empty.
  const std::string& GetStyleSheetLink() const { return FStyleSheetLink; }
  void SetStyleSheetLink(const std::string& value) { FStyleSheetLink = value; }

private:
  bool FAddOuterHTML = true;
  std::string FDocumentTitle = "Untitled document";
  TStringList FHeadTags;
  std::string FMetaAuthor;
  std::string FMetaContentType = "text/html; charset=UTF-8";
  std::string FMetaDescription;
  std::string FMetaKeywords;
  TMetaOptions FMetaOptions{moMetaGenerator};
  TStringList FMetaTags;
  TStringList FStyleSheetInclude;
  std::string FStyleSheetLink;
};

// The default font.
class TVxOptionsOptimize : public TVxOptions {
public:
  explicit TVxOptionsOptimize(TComponent* owner);
  std::string ClassName() const override { return "TVxOptionsOptimize"; }

  // Default CSS colour. Default: "#000000".
  const std::string& GetDefaultFontColor() const { return FDefaultFontColor; }
  void SetDefaultFontColor(const std::string& value) { FDefaultFontColor = value; }
  // Default CSS font family list. Default: "Times,serif".
  const std::string& GetDefaultFontName() const { return FDefaultFontName; }
  void SetDefaultFontName(const std::string& value) { FDefaultFontName = value; }
  // Default size in points. Default: 12.
  std::int32_t GetDefaultFontSize() const { return FDefaultFontSize; }
  void SetDefaultFontSize(std::int32_t value) { FDefaultFontSize = value; }
  // The head gets a body rule with the default font, and runs drop the font
  // name, colour and size that equal the defaults. Default: false.
  bool GetIncludeDefaultFontStyle() const { return FIncludeDefaultFontStyle; }
  void SetIncludeDefaultFontStyle(bool value) { FIncludeDefaultFontStyle = value; }

private:
  bool FIncludeDefaultFontStyle = false;
  std::string FDefaultFontColor = "#000000";
  std::string FDefaultFontName = "Times,serif";
  std::int32_t FDefaultFontSize = 12;
};

}  // namespace vexolin
