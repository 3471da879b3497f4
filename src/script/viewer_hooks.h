// What the script layer tells the debug viewers, which live in their own layer above it: the
// line table of each script loaded, the variable rows, and the registries of the surfaces and
// picture objects a running game uses. Nothing in the game shows the viewers.
#pragma once

class CDirectDrawSurface;
class CObjectSurface;

namespace script {

class ViewerHooks {
  public:
    // The script viewer: the line table of a newly loaded script and its name.
    virtual void SetCurrentFile(const char* text, int length, const char* name) = 0;

    // The variable viewer's list: emptied when the declarations are read, one row a declared
    // variable (kind 1 numeric, 0 string), and a row's new value as text. Each answers 0.
    virtual int ClearRows() = 0;
    virtual int AddRow(int handle, int kind, const char* name, const char* text, int minimum,
                       int maximum) = 0;
    virtual int UpdateRow(int handle, const char* text) = 0;

    // The surface viewer's registries of picture objects and named surfaces; an addition
    // past the last place answers 0.
    virtual int ClearObjects() = 0;
    virtual int AddObject(CObjectSurface* object) = 0;
    virtual int ClearSurfaces() = 0;
    virtual int AddSurface(CDirectDrawSurface* surface, const char* name) = 0;

  protected:
    ~ViewerHooks() = default;
};

}  // namespace script
