#pragma once

/** Base of the value mappers; lets owners hold a mapper by one type. Declares nothing else. */
class ParameterMapperInterface
{
public:
    virtual ~ParameterMapperInterface() = default;
};
