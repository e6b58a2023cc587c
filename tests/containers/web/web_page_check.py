"""Reads a generated web control page with html.parser and prints what it holds as JSON:
the head's title, style sheets and scripts, the header band, the Home button, and the
comments and elements of the main element in order. Unbalanced tags are reported."""
import json
import sys
from html.parser import HTMLParser

VOID = {"meta", "link", "input", "br", "img"}


class PageReader(HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.stack = []
        self.problems = []
        self.out = {"doctype": None, "lang": None, "meta": None, "title": "", "links": [], "scripts": [],
                    "onload": None, "header": "", "home": None, "main": [], "messages": [], "bodyTags": []}
        self.main_depth = None

    def path(self):
        return [tag for tag, _ in self.stack]

    def handle_decl(self, decl):
        self.out["doctype"] = decl

    def handle_starttag(self, tag, attrs):
        a = dict(attrs)
        path = self.path()
        if tag == "html":
            self.out["lang"] = a.get("lang")
        elif tag == "meta" and path == ["html", "head"]:
            self.out["meta"] = a
        elif tag == "link" and path == ["html", "head"]:
            self.out["links"].append([a.get("rel"), a.get("href"), a.get("type")])
        elif tag == "script" and path == ["html", "head"]:
            self.out["scripts"].append(a.get("src"))
        elif tag == "body":
            self.out["onload"] = a.get("onload")
        elif tag == "input" and path == ["html", "body"]:
            self.out["home"] = a
        if path and path[:2] == ["html", "body"] and len(path) == 2:
            self.out["bodyTags"].append([tag, a.get("class")])
        if tag == "div" and path == ["html", "body"] and a.get("class") is None and self.main_depth is None:
            self.main_depth = len(path) + 1
        elif self.main_depth is not None and len(path) == self.main_depth:
            self.out["main"].append(["element", tag, a.get("id"), a.get("class")])
        if tag not in VOID:
            self.stack.append((tag, a))

    def handle_startendtag(self, tag, attrs):
        self.handle_starttag(tag, attrs)
        if tag not in VOID:
            self.handle_endtag(tag)

    def handle_endtag(self, tag):
        if not self.stack or self.stack[-1][0] != tag:
            self.problems.append("unexpected </%s> at %s" % (tag, self.path()))
            return
        self.stack.pop()
        if self.main_depth is not None and len(self.stack) < self.main_depth:
            self.main_depth = -1

    def handle_comment(self, data):
        if self.main_depth is not None and len(self.stack) == self.main_depth:
            self.out["main"].append(["comment", data.strip()])

    def handle_data(self, data):
        path = self.path()
        if path == ["html", "head", "title"]:
            self.out["title"] += data
        elif self.stack and self.stack[-1][0] == "div" and self.stack[-1][1].get("class") == "XPageHeader":
            self.out["header"] += data
        elif path[-1:] == ["p"] and len(self.stack) > 1 and self.stack[-2][1].get("class") == "XMessage":
            self.out["messages"].append(data)


reader = PageReader()
with open(sys.argv[1], encoding="utf-8", newline="") as page:
    reader.feed(page.read())
reader.close()
if reader.stack:
    reader.problems.append("unclosed %s" % reader.path())
reader.out["problems"] = reader.problems
print(json.dumps(reader.out, ensure_ascii=True))
