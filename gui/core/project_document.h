// IProjectDocument: what the application and its main frame ask of Lumavex's one document.
//
// The program keeps a single project for its whole life: made empty at start, then made new
// again or replaced by a project file as the user asks. The application object (CProjectApp,
// gui/shell/) drives it through this interface, having handed it the main frame (IProjectFrame,
// project_frame.h) and the recent-file list:
//
//   start        document = factory();  SetActiveProjectDoc(document);
//                document->OnNewDocument();               // the empty project, always first
//                document->OnOpenDocument("a.grt");       // then a project named on the
//                                                         // command line, when there is one
//   File New     if (document->SaveModified()) document->OnNewDocument();
//   File Open    if (document->SaveModified()) document->OnOpenDocument(path);
//   File Save    document->DoFileSave();                  // Save As: DoSaveAs()
//   closing      if (!document->CanCloseFrame()) keep the program open;
//                document->OnCloseDocument();  SetActiveProjectDoc(nullptr);
//
// The frame shows GetTitle() as "<title> - Lumavex" and follows it as it changes. Every
// question and message of the document goes through the program's message reporter
// (common/message_reporter.h); none of these calls throws.
//
// The project document (CProjectDoc, project_doc.h) fulfils it on the single-document base of
// single_document.h; GetActiveProjectDoc (project_doc.h) is the document the frame shows.
#pragma once

#include <string>

class CLvxTaskParams;

class IProjectDocument {
public:
    virtual ~IProjectDocument() = default;

    // Makes the project new: the defaults of a new project, the title "Grating<n>" (n the
    // instance slot plus 1). False when it could not be made; at start that refuses the start.
    virtual bool OnNewDocument() = 0;
    // Reads a project file into the project. False when it cannot be read: the document has
    // told the user why and the project is as it was.
    virtual bool OnOpenDocument(const std::string& path) = 0;
    // Before the project is replaced: a modified project is offered for saving. False keeps it
    // (the user cancelled, or the save failed).
    virtual bool SaveModified() = 0;
    // Before the program closes: SaveModified and whatever else must be asked about unsaved
    // work (the loaded result's graphs and tables). False keeps the program open.
    virtual bool CanCloseFrame() = 0;
    // The program is closing; the document is destroyed afterwards.
    virtual void OnCloseDocument() = 0;
    // Save: into the project's file, or, for a project never saved, into a file the user
    // names (as Save As). Save As: into a file the user names. False when nothing was saved
    // (cancelled, or the document has told the user why).
    virtual bool DoFileSave() = 0;
    virtual bool DoSaveAs() = 0;

    // The name the frame shows: "Grating1" for a new project, the file's name once opened or
    // saved.
    virtual std::string GetTitle() const = 0;
    // The file of the project; empty for a new project never saved.
    virtual std::string GetPathName() const = 0;

    // The results store: the task result loaded in the project and the names of all results.
    // The graphs, the plot builders and the tables reach it as the open result
    // (open_result.h). It lives as long as the document.
    virtual CLvxTaskParams& GetTaskParams() = 0;
};
