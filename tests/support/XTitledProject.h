#pragma once
// A project with the title data the document editors and the document data dialog show.
#include "containers/XProjectContainer.h"
#include <memory>

inline std::unique_ptr<XProjectContainer> XmakeTitledProject()
{
    std::unique_ptr<XProjectContainer> project (dynamic_cast<XProjectContainer*> (XBaseObject::XcreateObject (130001, nullptr, nullptr)));
    if (project == nullptr)
        return project;
    project->name = "Harbour Hall";
    project->companyName = "Acme Sound";
    project->companyAddress = "1 Quay Road\nPort Town";
    project->author = "R. Diaz";
    project->description = "Main hall";
    project->note = "none";
    project->title = "Main system";
    project->number = "D-17";
    project->date = "2026-12-14";
    return project;
}
